/*
 * Turns marked-up UTF-8 text into a flat list of styled characters, and escapes text so that it
 * can be placed in such markup. Parsing runs in three passes over one token list: split the text
 * into plain runs and recognised tags, mark the tags that pair up, then emit characters while
 * tracking the current style. Tokens hold byte offsets into the source, so a tag left without a
 * partner can still be emitted as ordinary text.
 */
#include "engine/render/rich_text.h"

#include <string>

#include "engine/text/utf.h"

namespace Engine {

namespace {

enum class TagKind { Bold, Color, LessThan };

struct Token {
  size_t begin = 0;  // bytes of the source text
  size_t end = 0;
  bool isTag = false;
  bool closing = false;
  TagKind kind = TagKind::Bold;
  Color color;
  bool consumed = false;  // a matched tag, not shown
};

Token PlainToken(size_t begin, size_t end) {
  Token token;
  token.begin = begin;
  token.end = end;
  return token;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Recognises a tag body (between < and >).
bool ReadTag(std::string_view body, Token& token) {
  if (body == "b" || body == "/b") {
    token.kind = TagKind::Bold;
    token.closing = body[0] == '/';
    return true;
  }
  if (body == "lt") {
    token.kind = TagKind::LessThan;
    return true;
  }
  if (body == "/color") {
    token.kind = TagKind::Color;
    token.closing = true;
    return true;
  }
  constexpr std::string_view prefix = "color=";
  if (body.substr(0, prefix.size()) == prefix) {
    std::optional<Color> color = ParseHexColor(body.substr(prefix.size()));
    if (!color) return false;
    token.kind = TagKind::Color;
    token.closing = false;
    token.color = *color;
    return true;
  }
  return false;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  // The length test comes first, so text[0] is not read on empty input.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  // Seven characters fill three channels and leave alpha at 1; nine fill all four. For example,
  // "80" gives 128 / 255, about 0.5.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string EscapeRichText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '<')
      escaped += RichTextLessThan;
    else
      escaped += c;
  }
  return escaped;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool richText) {
  std::vector<Token> tokens;
  size_t plainStart = 0;
  if (richText) {
    for (size_t at = 0; at < text.size();) {
      const size_t close = text[at] == '<' ? text.find('>', at + 1) : std::string_view::npos;
      Token tag;
      if (close != std::string_view::npos && ReadTag(text.substr(at + 1, close - at - 1), tag)) {
        if (plainStart < at) tokens.push_back(PlainToken(plainStart, at));
        tag.begin = at;
        tag.end = close + 1;
        tag.isTag = true;
        tokens.push_back(tag);
        at = close + 1;
        plainStart = at;
      } else {
        // Advance one byte, not past the '>', because a real tag may start inside the rejected
        // body: in "<x<b>" the bold tag is found at offset 2.
        ++at;
      }
    }
  }
  // With richText off, this one token covers the whole text.
  if (plainStart < text.size()) tokens.push_back(PlainToken(plainStart, text.size()));

  // Pair tags like brackets; only pairs take effect.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    if (!token.isTag || token.kind == TagKind::LessThan) continue;
    if (!token.closing) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].kind == token.kind) {
      tokens[open.back()].consumed = true;
      token.consumed = true;
      open.pop_back();
    }
  }

  std::vector<StyledChar> chars;
  // Each character uses up at least one byte, so the byte count is an upper bound.
  chars.reserve(text.size());
  int boldDepth = 0;
  std::vector<Color> colors;
  for (const Token& token : tokens) {
    if (token.isTag && token.kind == TagKind::LessThan) {
      StyledChar styled;
      styled.codePoint = U'<';
      styled.bold = boldDepth > 0;
      if (!colors.empty()) styled.color = colors.back();
      chars.push_back(styled);
      continue;
    }
    if (token.consumed) {
      if (token.kind == TagKind::Bold) {
        boldDepth += token.closing ? -1 : 1;
      } else if (token.closing) {
        // The stack holds an entry here, since a consumed closing tag follows its own consumed
        // opening tag and pairs nest.
        colors.pop_back();
      } else {
        colors.push_back(token.color);
      }
      continue;
    }
    // Handles plain runs and unpaired tags alike, the latter with their brackets.
    for (size_t at = token.begin; at < token.end;) {
      const Utf8CodePoint decoded = DecodeUtf8(text, at);
      // A decoded length of 0 still moves on one byte, otherwise the loop would never end.
      at += decoded.length ? decoded.length : 1;
      StyledChar styled;
      styled.codePoint = decoded.codePoint;
      styled.bold = boldDepth > 0;
      if (!colors.empty()) styled.color = colors.back();
      chars.push_back(styled);
    }
  }
  return chars;
}

}  // namespace Engine
