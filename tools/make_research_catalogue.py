#!/usr/bin/env python3
"""Writes data/catalogues/ResearchCatalogue.json, the research catalogue of the game data.

The table below is the authored part: branch, tier, effect, levels and gates of every research.
Costs, durations, Research Centre levels and might follow one curve per tier, so that the first
tier opens in minutes and the last ones take days. Run it from the repository root after
changing the table; the data test checks the result against the English research table.
"""

import json
import math
import os
import sys

OUT = os.path.join("data", "catalogues", "ResearchCatalogue.json")

INSIGNIA = "DKK Nişanı"

# Disabled research carry the design note that explains why, word for word.
NOTE_DISPATCH = "Oyunda sefer hazırlık gecikmesi yok. Sohbet kararı gereği bu araştırma gösterilmez."
NOTE_COLONY_ENERGY = "Sömürge enerji tüketim eğrileri henüz yazılmamış; indirim uygulanacak taban yok."
NOTE_SPECIALIZATION = "Uzmanlık seçimi ve değişim bekleme süresi henüz belirlenmemiş."
NOTE_SHIPMENT = "Otomatik sevkiyatın taban aralığı henüz tanımlı değil."
NOTE_RING = "Kaynakta önerilen uzaklık cezası mevcut ring üretim katsayılarından farklı; yeni ceza kararı bekleniyor."
NOTE_MODULES = "Ek altyapı modülü ve modül slotu sistemi henüz tanımlı değil."
NOTE_AUTONOMY = "Otonomi önkoşulu ve eşzamanlı transfer sınırı uyarlaması tamamlanmadı."
NOTE_COLONY_CAPACITY = "Başlangıç sömürge kapasitesi kaynakta açık bırakılmış; mevcut üs sınırı korunuyor."
NOTE_DEEP_SPACE = "Derin Uzay tarama/anomali içerikleri ve ödül tabloları henüz oyun akışına bağlı değil."
NOTE_COLOSSAL = "İkinci etki ödül/analiz arasında kaynakta kesinleştirilmemiş."
NOTE_FINAL = "Final bölge/içerik zinciri ve L5 için ana milestone kapsamı henüz tamamlanmamış."
NOTE_FOURTH_AREA = "Kaynak yapıları seviyeleriyle üretir; dördüncü alanın ekleneceği alanlı bir yapı yok."

MINES = {"Metal": "MetalMine", "Water": "WaterFacility", "Ionex": "IonexExtractor", "EnergyCrystal": "CrystalMine"}
RESOURCE_NAMES = {"Metal": "Metal", "Water": "Su", "Ionex": "Ionex", "EnergyCrystal": "Kristal"}


def r(rid, name, description, branch, tier, target, value, levels=10, effect=None, resource=None, scope=None,
      multiplicative=True, disabled=None, hidden=False, building=None, special=False):
    return dict(id=rid, name=name, description=description, branch=branch, tier=tier, target=target, value=value,
                levels=levels, effect=effect, resource=resource, scope=scope, multiplicative=multiplicative,
                disabled=disabled, hidden=hidden, building=building, special=special)


def economy():
    rows = []
    short = {"Metal": "Metal", "Water": "Water", "Ionex": "Ionex", "EnergyCrystal": "Crystal"}
    for resource, key in short.items():
        name = RESOURCE_NAMES[resource]
        rows.append(r(f"R2_{key}Production", f"{name} Üretimi", f"Ana koloninin {name} üretimini artırır.", "Economy", 1,
                      "ResourceProduction", 0.04, resource=resource))
        rows.append(r(f"R2_{key}Gathering", f"{name} Toplama", f"Haritada {name} toplama hızını artırır.", "Economy", 2,
                      "ResourceGathering", 0.05, resource=resource))
        rows.append(r(f"R2_{key}Extraction", f"İleri {name} Çıkarımı",
                      f"Seviye 21 {name} yapısı ister; bu kaynağın yerel üretimine dördüncü alanı ekler.", "Economy", 3,
                      "FourthResourceUnit", 1, levels=1, resource=resource, building=(MINES[resource], 21),
                      disabled=NOTE_FOURTH_AREA))
    rows += [
        r("R2_GatherTravel", "Toplama Seferi", "Toplama filoları kaynak alanlarına daha hızlı gider ve döner.", "Economy",
          4, "GatherTravelSpeed", 0.03),
        r("R2_GatherCargo", "Toplama Yükü", "Toplama filoları her seferde daha çok kaynak taşır.", "Economy", 4,
          "GatherCargo", 0.03),
        r("R2_ProductionBuffer", "Üretim Tampon Kapasitesi", "Depo doluyken üretimin aktığı tamponu büyütür.", "Economy",
          5, "ProductionBuffer", 0.1),
        r("R2_ResourceProtection", "Kaynak Koruması", "Korunan kaynak tabanını artırır.", "Economy", 5,
          "ResourceProtection", 0.02),
        r("R2_ProductionEnergy", "Üretim Enerji Verimliliği", "Dört kaynak üreticisinin enerji tüketimini azaltır.",
          "Economy", 6, "ProductionEnergySaving", 0.02),
    ]
    return rows


ROWS = economy() + [
    r("R2_Construction", "İnşaat Hızı", "Yapılar daha hızlı kurulur ve yükseltilir.", "Engineering", 1,
      "ConstructionSpeed", 0.03),
    r("R2_Storage", "Depo Genişletme", "Koloninin kaynak depolarını büyütür.", "Engineering", 1, "StorageCapacity", 0.05),
    r("R2_Materials", "Malzeme Verimliliği", "İnşaat ve yükseltmelerin kaynak maliyetini azaltır.", "Engineering", 2,
      "BuildingCostSaving", 0.01),
    r("R2_Growth", "Nüfus Büyümesi", "Koloninin nüfusu daha hızlı büyür.", "Engineering", 2, "PopulationGrowth", 0.05),
    r("R2_Research", "Araştırma Hızı", "Araştırmalar daha hızlı tamamlanır.", "Engineering", 3, "ResearchSpeed", 0.03),
    r("R2_Population", "Nüfus Kapasitesi", "Koloninin nüfus kapasitesini artırır.", "Engineering", 3,
      "PopulationCapacity", 0.03),
    r("R2_ReactorOutput", "Reaktör Çıkışı", "Reaktörlerin enerji çıkışını artırır.", "Engineering", 4, "EnergyOutput",
      0.03),
    r("R2_Fuel", "Yakıt Verimliliği", "Füzyon reaktörlerinin yakıt tüketimini azaltır.", "Engineering", 4,
      "FusionFuelSaving", 0.03),
    r("R2_LoadBalancing", "Yük Dengeleme", "Enerji açığında kaybedilen üretimin bir kısmını telafi eder.",
      "Engineering", 5, "LoadBalance", 0.02, levels=5),
    r("R2_WasteHeat", "Atık Isı Geri Kazanımı", "Koloninin toplam enerji ihtiyacını azaltır.", "Engineering", 5,
      "WasteHeatSaving", 0.01, levels=5),
    r("R2_Synchronization", "Şebeke Senkronizasyonu", "Reaktörler açıkta şebekeyi desteklemeye devam eder.",
      "Engineering", 6, "ReactorSync", 0.02, levels=5, effect="GridStabilization"),
    r("R2_Stabilization", "Şebeke Stabilizasyonu", "Şebeke açıktayken reaktör desteğini güçlendirir.", "Engineering",
      6, "GridStabilization", 0.02, levels=5),

    r("R2_Readiness", "Muharebe Hazırlığı", "Filolarının saldırısını artırır.", "Military", 1, "UnitAttack", 0.01),
    r("R2_FleetCapacity", "Filo Gövde Dayanımı", "Gemilerinin HP değerini artırır.", "Military", 1, "UnitHealth", 0.01,
      scope={"unitFamily": "Ship"}),
    r("R2_DamageControl", "Hasar Kontrolü", "Hasarlı gemiler daha hızlı onarılır.", "Military", 2, "RepairSpeed", 0.03),
    r("R2_LossMitigation", "Kayıp Azaltma", "Gemilerinin savunmasını artırır.", "Military", 2, "UnitDefense", 0.01,
      scope={"unitFamily": "Ship"}),
    r("R2_Robot", "Robot Doktrini", "Robotlarının HP değerini artırır.", "Military", 2, "RobotHealth", 0.02),
    r("R2_Raider", "Akıncı Doktrini", "Akıncı sınıfı gemilerin saldırısını artırır.", "Military", 3, "UnitAttack", 0.01,
      levels=5, scope={"unitFamily": "Ship", "shipClass": "Raider"}),
    r("R2_Guardian", "Muhafız Doktrini", "Muhafız sınıfı gemilerin savunmasını artırır.", "Military", 3, "UnitDefense",
      0.01, levels=5, scope={"unitFamily": "Ship", "shipClass": "Guardian"}),
    r("R2_Warship", "Savaş Gemisi Doktrini", "Savaş gemisi sınıfının HP değerini artırır.", "Military", 3, "UnitHealth",
      0.01, levels=5, scope={"unitFamily": "Ship", "shipClass": "Warship"}),
    r("R2_Recovery", "Muharebe Toparlanması", "Savaşta hasar alan gemiler hizmete daha çabuk döner.", "Military", 4,
      "DamagedRecoveryRate", 0.02, levels=5, effect="RepairSpeed"),
    r("R2_Morale", "Moral Disiplini", "Savaşta moral kaybını azaltır.", "Military", 4, "MoraleLossSaving", 0.02,
      levels=5),
    r("R2_RallyCombat", "Ortak Saldırı Muharebesi", "Ortak saldırılarda kendi birliklerinin hasarını artırır.",
      "Military", 5, "RallyDamage", 0.01, levels=5),
    r("R2_Defense", "Sertleştirilmiş Zırh", "Birliklerinin savunmasını artırır.", "Military", 5, "UnitDefense", 0.01,
      levels=5),
    r("R2_Formation", "Karma Düzen", "Karma filoların gemi hasarını artırır.", "Military", 5, "FormationEfficiency",
      0.01, levels=5),
    # Stages only count towards tier-10 production; they add no bonus.
    r("R2_T10", "T10 Protokolü", "On aşamada T10 üretimini açar. Ara aşamalar savaş bonusu vermez.", "Military", 6,
      "T10Progress", 0.1, levels=10, multiplicative=False),

    r("R2_Propulsion", "İtki", "Filolar dünya haritasında daha hızlı sefer yapar.", "Logistics", 1, "UnitSpeed", 0.02),
    r("R2_Cargo", "Kargo Ambarları", "Birlikler daha çok kargo taşır.", "Logistics", 1, "UnitCargo", 0.03),
    r("R2_Tonnage", "Tonaj Optimizasyonu", "Filolarının tonajını artırır.", "Logistics", 2, "FleetTonnage", 0.02),
    r("R2_Dispatch", "Sefer Hazırlığı", "Devre dışı; araştırma ağacında gösterilmez.", "Logistics", 3, "UnitSpeed", 0.0,
      levels=1, disabled=NOTE_DISPATCH, hidden=True),
    r("R2_Return", "Dönüş Hızı", "Filolar üsse daha hızlı döner.", "Logistics", 3, "ReturnSpeed", 0.03),
    r("R2_RallyLogistics", "Ortak Saldırı Lojistiği", "Ortak saldırı filoları hedefe daha hızlı gider.", "Logistics",
      4, "RallyTravelSpeed", 0.02, levels=5),
    r("R2_Salvage", "Enkaz Kurtarma", "Kurtarıcılar daha çok enkaz kargosu taşır.", "Logistics", 4, "SalvageCargo",
      0.03, levels=5),
    r("R2_Navigation", "Uzun Menzil Navigasyonu", "Uzun seferlerin cezasını azaltır.", "Logistics", 5,
      "DistancePenaltySaving", 0.02, levels=5),

    r("R2_EventScore", "Etkinlik Puanı", "Komite etkinliklerinde kazanılan puanı artırır.", "Committee", 1, "EventScore",
      0.02, levels=5),
    r("R2_TaskScore", "Görev Puanı", "Komite görevlerinden kazanılan puanı artırır.", "Committee", 1, "TaskScore",
      0.02, levels=5),
    r("R2_BuildScore", "İnşaat Puanı", "İnşaatla kazanılan komite puanını artırır.", "Committee", 2, "BuildScore",
      0.02, levels=5),
    r("R2_ResearchScore", "Araştırma Puanı", "Araştırmayla kazanılan komite puanını artırır.", "Committee", 2,
      "ResearchScore", 0.02, levels=5),
    r("R2_ProductionScore", "Üretim Puanı", "Üretimle kazanılan komite puanını artırır.", "Committee", 2,
      "ProductionScore", 0.02, levels=5),
    r("R2_CombatScore", "Muharebe Puanı", "Muharebede kazanılan komite puanını artırır.", "Committee", 2,
      "CombatScore", 0.02, levels=5),
    r("R2_AdvancedRewards", "İleri Ödüller", "Komitenin sonraki ödül kademelerini açar.", "Committee", 3,
      "AdvancedRewards", 1, levels=1, special=True),
    r("R2_Intelligence", "Komite İstihbaratı", "Komitenin gelecek görevleri hakkında daha çok bilgi verir.",
      "Committee", 3, "MissionWeight", 0.05, levels=3, special=True),
    r("R2_DoubleToken", "Çift Jeton", "Mini oyun jetonlarını iki kat kazanma şansı verir.", "Committee", 4,
      "DoubleToken", 0.02, levels=5, special=True),
    r("R2_DoubleBag", "Çift Çanta", "Mini oyun ödüllerini iki kat kazanma şansı verir.", "Committee", 4, "DoubleBag",
      0.02, levels=5, special=True),
    r("R2_ExtraEntry", "Ek Giriş", "Ek mini oyun girişleri verir.", "Committee", 4, "ExtraEntry", 1, levels=3,
      special=True),
    r("R2_TokenReserve", "Jeton Rezervi", "Tutulabilecek mini oyun jetonu sayısını artırır.", "Committee", 4,
      "TokenReserve", 1, levels=3, special=True),
    r("R2_SuperiorRewards", "Üstün Ödüller", "Komitenin üstün ödül kademesini açar.", "Committee", 5,
      "SuperiorRewards", 1, levels=1, special=True),
    r("R2_EventShop", "Etkinlik Mağazası", "Komite etkinlik mağazasının tekliflerini iyileştirir.", "Committee", 5,
      "EventShopSaving", 0.02, levels=5, special=True),
    r("R2_BonusChest", "Bonus Sandık", "Komite sandıkları ek ödül içerir.", "Committee", 5, "BonusChest", 0.05,
      levels=3, special=True),
    r("R2_Mastery", "Komite Ustalığı", "Her komite puanını biraz daha artırır.", "Committee", 6, "EventMastery", 0.02,
      levels=5, special=True),
    r("R2_WeeklyCommittee", "Haftalık Komite", "Haftalık komitenin ödüllerini artırır.", "Committee", 6,
      "WeeklyCommittee", 0.05, levels=3, special=True),

    r("R2_Pioneer", "Öncü", "Koloni kurmanın yolunu açar.", "Colonization", 1, "Pioneer", 1, levels=1),
    r("R2_ColonyProduction", "Koloni Üretimi", "Kolonilerinin üretimini artırır.", "Colonization", 2,
      "ColonyProduction", 0.03, levels=5, effect="ResourceProduction"),
    r("R2_ColonyStorage", "Koloni Deposu", "Kolonilerinin depo kapasitesini artırır.", "Colonization", 2,
      "ColonyStorage", 0.05, levels=5, effect="StorageCapacity"),
    r("R2_ColonyBuild", "Koloni İnşaatı", "Koloni yapıları daha hızlı kurulur.", "Colonization", 2, "ColonyBuildSpeed",
      0.03, levels=5, effect="ConstructionSpeed"),
    r("R2_ColonyEnergy", "Koloni Enerjisi", "Kolonilerinin enerji tüketimini azaltır.", "Colonization", 3,
      "ColonyEnergySaving", 0.02, levels=5, effect="ProductionEnergySaving", disabled=NOTE_COLONY_ENERGY),
    r("R2_ColonyTravel", "Koloni Seferi", "Kolonilerin arasındaki seferler hızlanır.", "Colonization", 3,
      "ColonyTravelSpeed", 0.03, levels=5, effect="UnitSpeed"),
    r("R2_ColonyCargo", "Koloni Kargosu", "Koloniler arası sevkiyatlar daha çok taşır.", "Colonization", 3,
      "ColonyCargo", 0.03, levels=5, effect="UnitCargo"),
    r("R2_Specialization", "Koloni Uzmanlaşması", "Bir koloninin tek bir işte uzmanlaşmasını sağlar.",
      "Colonization", 4, "ResearchCatalogueOnly", 1, levels=1, effect="ColonyModuleSlots",
      disabled=NOTE_SPECIALIZATION),
    r("R2_Autonomy", "Koloni Özerkliği", "Koloniler aynı anda daha çok aktarım yürütür.", "Colonization", 4,
      "ResearchCatalogueOnly", 1, levels=1, effect="ColonyShipmentSlots", disabled=NOTE_AUTONOMY),
    r("R2_Adaptation", "Ring Uyarlaması", "Uzak kolonilerin mesafe cezasını azaltır.", "Colonization", 5,
      "DistancePenaltySaving", 0.02, levels=5, disabled=NOTE_RING),
    r("R2_Infrastructure", "Koloni Altyapısı", "Ek koloni modül yuvaları verir.", "Colonization", 5,
      "ResearchCatalogueOnly", 1, levels=2, effect="ColonyModuleSlots", disabled=NOTE_MODULES),
    r("R2_Network", "Koloni Ağı", "Kolonilerin arasındaki bağları güçlendirir.", "Colonization", 6, "ColonyNetwork",
      0.03, levels=5, effect="UnitCargo", disabled=NOTE_SHIPMENT),
    r("R2_ShipmentChannel", "Sevkiyat Kanalı", "Ek koloni sevkiyat yuvaları verir.", "Colonization", 6,
      "ResearchCatalogueOnly", 1, levels=2, effect="ColonyShipmentSlots"),
    r("R2_ColonyCapacity", "Koloni Kapasitesi", "Tutulabilecek koloni sayısını artırır.", "Colonization", 7,
      "ResearchCatalogueOnly", 1, levels=3, effect="ColonyCapacity", disabled=NOTE_COLONY_CAPACITY),

    r("R2_Scan", "Derin Tarama", "Tarama derin uzayda daha uzağa ulaşır.", "DeepSpace", 1, "ResearchCatalogueOnly",
      0.05, levels=5, effect="GatherTravelSpeed", disabled=NOTE_DEEP_SPACE),
    r("R2_Anomaly", "Anomali Tespiti", "Daha nadir anomaliler bulur.", "DeepSpace", 1, "ResearchCatalogueOnly", 1,
      levels=3, effect="AnomalyRarity", disabled=NOTE_DEEP_SPACE),
    r("R2_Signal", "Sinyal Erişimi", "Daha fazla sinyale erişim verir.", "DeepSpace", 2, "ResearchCatalogueOnly", 1,
      levels=3, effect="SignalAccess"),
    r("R2_Decode", "Sinyal Çözme", "Sinyaller daha hızlı çözülür.", "DeepSpace", 2, "ResearchCatalogueOnly", 0.05,
      levels=5, effect="ResearchSpeed"),
    r("R2_Classification", "Sınıflandırma", "Derin uzay buluntularının sınıflandırmasını iyileştirir.", "DeepSpace", 3,
      "ResearchCatalogueOnly", 0.05, levels=5, effect="SalvageCargo"),
    r("R2_WreckAnalysis", "Enkaz Analizi", "Enkaz analizi daha çok kazandırır.", "DeepSpace", 3, "ResearchCatalogueOnly",
      0.05, levels=5, effect="SalvageCargo"),
    r("R2_Creature", "Xenobiyoloji", "Derin uzay yaratıklarına verilen hasarı artırır.", "DeepSpace", 4, "CreatureLoot",
      0.03, levels=5, effect="UnitAttack"),
    r("R2_Colossal", "Dev Analizi", "Devlere verilen hasarı artırır.", "DeepSpace", 4, "ResearchCatalogueOnly", 0.02,
      levels=5, effect="UnitAttack", disabled=NOTE_COLOSSAL),
    r("R2_Spacetime", "Uzay-Zaman", "Derin uzayın uzay-zaman olaylarını inceler.", "DeepSpace", 5,
      "ResearchCatalogueOnly", 0.03, levels=5, effect="UnitSpeed"),
    r("R2_AdvancedAnomaly", "İleri Anomali", "İleri anomalileri açar.", "DeepSpace", 5, "ResearchCatalogueOnly", 1,
      levels=1, effect="AdvancedAnomaly"),
    r("R2_Xenotech", "Xenoteknoloji", "Yabancı teknolojiyi koloniye entegre eder.", "DeepSpace", 6,
      "ResearchCatalogueOnly", 0.02, levels=5, effect="ProductionEnergySaving"),
    r("R2_Integration", "Xenotek Entegrasyonu", "Ek xenotek entegrasyon yuvaları verir.", "DeepSpace", 6,
      "ResearchCatalogueOnly", 1, levels=3, effect="XenotechIntegration"),
    r("R2_CentralSignal", "Merkez Sinyal Protokolü",
      "Kaynak Doğrulama → Frekans Kilidi → Merkez Koordinatlar → Sinyal Yırtılması → Çağrı. Savaş bonusu vermez.",
      "DeepSpace", 7, "ResearchCatalogueOnly", 1, levels=5, effect="CentralSignal", disabled=NOTE_FINAL),
]

# Research Centre level of a tier's first level, and the tier's curve: first-level cost in
# Metal, Ionex and crystal, and the first level's duration.
TIER_CENTRE = {1: 1, 2: 3, 3: 6, 4: 9, 5: 12, 6: 15, 7: 18}
TIER_COST = {1: (600, 300, 0), 2: (2400, 1200, 100), 3: (9000, 4500, 600), 4: (30000, 15000, 2500),
             5: (90000, 45000, 8000), 6: (240000, 120000, 24000), 7: (600000, 300000, 60000)}
TIER_SECONDS = {1: 90, 2: 600, 3: 2400, 4: 7200, 5: 18000, 6: 43200, 7: 86400}
COST_GROWTH = 1.32
TIME_GROWTH = 1.28


def level_of(row, n):
    tier = row["tier"]
    growth = COST_GROWTH ** (n - 1)
    metal, ionex, crystal = (round(amount * growth / 10) * 10 for amount in TIER_COST[tier])
    cost = [{"resource": "Metal", "amount": metal}, {"resource": "Ionex", "amount": ionex}]
    if crystal > 0:
        cost.append({"resource": "EnergyCrystal", "amount": crystal})
    seconds = int(round(TIER_SECONDS[tier] * TIME_GROWTH ** (n - 1)))
    level = {
        "cost": cost,
        "durationSeconds": seconds,
        "target": row["target"],
        "value": row["value"],
        "isMultiplicative": row["multiplicative"],
        # Every second level asks one more Research Centre level.
        "requiredResearchCenterLevel": min(30, TIER_CENTRE[tier] + (n - 1) // 2),
        "mightValue": 20 * tier * n,
        "economicHours": round(seconds / 3600.0, 2),
    }
    if row["resource"]:
        level["resourceFilter"] = row["resource"]
    if row["scope"]:
        level["scope"] = row["scope"]
    if row["effect"]:
        level["effectName"] = row["effect"]
    if row["special"]:
        level["specialCurrency"] = INSIGNIA
        level["specialCost"] = 5 * tier * n
    return level


def build():
    by_branch = {}
    for row in ROWS:
        by_branch.setdefault(row["branch"], []).append(row)
    research = []
    for row in ROWS:
        entry = {
            "id": row["id"],
            "displayName": row["name"],
            "description": row["description"],
            "branch": row["branch"],
            "tier": row["tier"],
            "catalogueVersion": 2,
            "requiredResearchCenterLevel": TIER_CENTRE[row["tier"]],
        }
        # Each tier opens once the first research of the tier before it stands at level 3 (or
        # its last level when it has fewer).
        previous = [other for other in by_branch[row["branch"]] if other["tier"] == row["tier"] - 1]
        if previous:
            first = previous[0]
            entry["prerequisites"] = [{"research": first["id"], "requiredLevel": min(3, first["levels"])}]
        # The last tiers of the long branches ask for breadth: any two research of the tier before.
        if row["tier"] >= 5 and len(previous) >= 2:
            entry["gateGroups"] = [{"minimum": 2, "options": [
                {"research": other["id"], "requiredLevel": 1} for other in previous]}]
        if row["building"]:
            entry["requiredBuildingId"], entry["requiredBuildingLevel"] = row["building"]
        if row["disabled"]:
            entry["enabledInCurrentPhase"] = False
            entry["unavailableReason"] = row["disabled"]
        if row["hidden"]:
            entry["omitFromTree"] = True
        if row["id"] == "R2_T10":
            entry["milestone"] = True
        entry["levels"] = [level_of(row, n) for n in range(1, row["levels"] + 1)]
        research.append(entry)
    return {"catalogueVersion": 2, "research": research}


def main():
    catalogue = build()
    text = json.dumps(catalogue, ensure_ascii=False, indent=1) + "\n"
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        with open(OUT, encoding="utf-8") as current:
            sys.exit(0 if current.read() == text else 1)
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
