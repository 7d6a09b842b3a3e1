// The tables of zyl1 and zyl2. Each table is written as one line of fields and
// one of indexes, read once into the definitions:
//   fields   "name T" with T one of I integer, Sn string of n bytes, B Boolean,
//            F float, C currency, M memo, L BLOB, A auto-increment integer;
//   indexes  "*field" the primary index, "name field" a secondary one.
// The layout of existing databases stays, odd places included, so their
// files open unchanged: WindDrukGlas's primary index is on S24_12_8,
// isolKlasse has no index, HoofdArtikelGroep.versie is a text,
// prjDeelRglBouwdeel's projectDeelIDX is on ontwikkeldeMaat (the check run
// replaces it). Lengths and indexes the file format leaves free are our
// choice, marked "ours" below: one secondary index for each search a
// statement makes.
#include "DataAccess/zylSchema.h"

#include <charconv>

#include "All/zylBase.h"
#include "All/zylText.h"

namespace {

// Parses compact one-line table texts into the table definitions of two catalogues and answers
// look-ups on them. The first request for a catalogue sends its array through ParseTables,
// ParseTable and ParseField, and the result stays in a function-local static, so later calls share
// one unchanging copy. SchemaTables hands that copy out by catalogue number, and the name searches
// walk it with SameName, which ignores ASCII case. Within a table the fields must be parsed before
// the indexes, because an index is checked against them. The order of the arrays is the order
// callers get.
struct TTableText {
  const char* name;
  const char* fields;
  // May be empty: isolKlasse passes "" here, SplitTrimmed then yields no parts and the table ends
  // up with an empty index list. An index on a field missing from the fields text fails the check
  // in ParseTable, so a renamed field has to be renamed in both texts.
  const char* indexes;
  // The default lets a row leave out its fourth value. The last three rows of zyl2 pass false:
  // SchemaTableList skips them, while FindSchemaTable and IsSchemaName still find them.
  bool listed = true;
};

// Tables both catalogues have with the same layout.
const char* const kProducentFields =
    "id I, contEmail S50, contFax S50, contMobiel S50, contNaam S35, contPlaats S50, "
    "contPostbus S50, contPostcode S50, contStraat S50, contTelefoon S50, contTelefoon2 S50, "
    "contVoorv S30, email S50, extraInfo L, fax S12, code S5, imp_file S20, imp_type I, "
    "import B, land S20, main B, mobiel S15, naam S40, plaats S50, postbus S50, postcode S8, "
    "progID I, soort I, straat S35, zys B, telefoon S15, telefoon2 S15, toon B, versie I";
// Shared by Producent in zyl1 and producent in zyl2, so an index added or dropped here changes
// both catalogues.
const char* const kProducentIndexes = "*id, contPostcodeX contPostcode, zyl1IDX progID";

// Used by systeem in zyl1 and Systeem in zyl2. A field that just one of the two needs can't be
// added here; that table would first need a text of its own, as Artikel has in both arrays.
const char* const kSysteemFields =
    "id I, code S20, groep S10, cat_id I, kortTekst S130, langTekst M, Nieuwbouw B, "
    "ondergrondID I, progID I, toon B, versie I";
const char* const kSysteemIndexes = "*id, ondergrondIDX ondergrondID, progIDX progID";

const char* const kArtPrijsFields =
    "id I, inkoop F, percVerkoop F, Prijsdatum S10, progID I, toon B, versie I";
const char* const kArtPrijsIndexes = "*id, progIDX progID";

// zyl1, in the check run's order.
const TTableText kZyl1Tables[] = {
    {"Artikel",
     "id I, code S10, EenheidID I, GlansID I, houtzwaarte I, ArtikelGroepID I, kleur S50, "
     "NAAM S65, oplosmiddelvrij B, PRODUCENTID I, progID I, toon B, versie I, watergedragen B, "
     "prijs I, omschrijving M, verpSoort I, verpSize F, verpEenh I",
     "*id, CODEX code, EenheidIDX EenheidID, IDglansX GlansID, PRODUCENTIDX PRODUCENTID, "
     "progIDX progID"},
    {"ArtikelGroep", "id I, hoofdArtikelGroepID I, naam S45, EenheidID I, toon B, versie I",
     "*id, hoofdArtikelIDX hoofdArtikelGroepID"},
    {"bewerking", "id I, naam S200, toon B, versie I", "*id"},
    {"bewerkingenVoorSystemen", "id I, bewerkingID I, systeemID I, toon B, versie I, volgnr I",
     "*id, sysIDX systeemID"},
    {"bewerkingSubType", "id I, naam S200, Toon B, Versie I", "*id"},
    {"bouwdeelsoort", "id I, naam S70, toon B, versie I", "*id"},
    {"bouwdeelsoortSubtype", "id I, naam S50, toon B, versie I", "*id"},
    {"eenheid", "id I, eenheidGroep I, dimensie I, naam S50, omrekenFactor F, toon B, versie I",
     "*id"},
    {"Formule",
     "id I, formule S200, oude_formule S200, dimensie I, opmerking S100, defaultBA I, "
     "defaultHA I, toon B, versie I",
     "*id"},
    {"glans", "id I, naam S50, progID I, toon B, versie I", "*id, progIDX progID"},
    {"glasInfo",
     "id I, code S50, artikelID I, toon B, versie I, spouwvulling I, isolatieklasse I, "
     "Uwaarde F, synoniemen M, figuratief B",
     "*id, artikelIDX artikelID"},
    {"HoofdArtikelGroep",
     "id I, houtzwaarte B, glans B, verpakking B, kleur B, naam S50, Oplosmiddelvrij B, toon B, "
     "versie S50, Watergedragen B",
     "*id"},
    {"Houtzwaarte", "id I, naam S50, ProgID I, toon B, versie I", "*id"},
    {"norm", "id I, norm L, versie I", "*id"},
    {"ondergrond", "id I, naam S60, afkorting S10, toon B, versie I", "*id"},
    {"Producent", kProducentFields, kProducentIndexes},
    {"RTFTekst",
     "id I, volgnr I, class I, geldig B, beschrijving S50, menunaam S60, "
     "DefaultBestandnaam S40, defaultDir S60, nieuwepagina B, progID I, tekst0 L, tekst1 L, "
     "tekst2 L, toon B, versie I, viewerClass I, voorIeder B, Bewerkbaar B, EditorClass I, "
     "calculatie B, orders B, factuur B, checkOfferte B, checkOrder B, checkFacturen B",
     "*id, progIDX progID, volgNrIDX volgnr"},
    {"subTypesVoorBewerking",
     "id I, bewerkingSubtypeID I, bewerkingID I, ondergrondID I, toon B, Versie I",
     "*id, ondergrondIDX ondergrondID"},
    {"subtypesVoorBouwdeelsoort",
     "id I, bouwdeelSoortID I, bouwdeelSoortSubtypeID I, oldID I, ondergrondID I, toon B, "
     "versie I, hernoemBreedte B",
     "*id, bouwdeelSoortIDX bouwdeelSoortID, bouwdeelSoortSubtypeIDX bouwdeelSoortSubtypeID, "
     "olIDX oldID, ondergrondIDX ondergrondID"},
    {"systeem", kSysteemFields, kSysteemIndexes},
    {"Winddruk", "id I, hoogte I, bebouwd B, regio I, windDrukID I",
     "*id, bebouwdX bebouwd, hoogteX hoogte, regioX regio, winddrukX windDrukID"},
    {"WindDrukGlas",
     "S24_12_8 F, ID I, winddruk F, S21_10_10 F, S20_10_8 F, S22_10s10x2 F, S19_10x6 F, "
     "S23_12 F, S25_12_10 F, S26_12_12 F, S01_3s3x1 F, S00_3x0 F, S02_4 F, S03_4_4 F, "
     "S04_4s4x1 F, S05_5 F, S06_5_4 F, S07_5_5 F, S08_5s5x1 F, S09_6 F, S10_6_4 F, S11_6_5 F, "
     "S12_6_6 F, S13_6s6x1 F, S14_8 F, S15_8_6 F, S16_8_8 F, S17_8s8x1 F, S18_10 F",
     "*S24_12_8"},
    {"isolKlasse", "id I, naam S20, toon B", ""},
    {"SpouwVulling", "id I, naam S20, codering S10, toon B", "*id"},
    {"artPrijs", kArtPrijsFields, kArtPrijsIndexes},
    {"verpakking", "id I, naam S20", "*id"},
    // ours: the index the id-list statements search
    {"tempIds", "tempId I", "tempIdX tempId"},
};

// zyl2, in the check run's order, then the three tables it leaves out.
const TTableText kZyl2Tables[] = {
    {"factuurNummer", "id I, toon B", "*id"},
    {"noUpdates", "id I, classid I, objid I", "*id"},
    {"Artikel",
     "id I, BRUTO F, code S10, EenheidID I, GlansID I, houtzwaarte I, ArtikelGroepID I, "
     "inkoop F, kleur S50, M F, M2 F, MIN3 F, NAAM S65, oplosmiddelvrij B, percVerkoop F, "
     "Prijsdatum S10, PRODUCENTID I, progID I, toon B, versie I, watergedragen B, prijs I, "
     "omschrijving M, verpSoort I, verpSize F, verpEenh I",
     "*id, progIDX progID"},
    {"bewerkingenVoorSystemen", "id I, bewerkingID I, systeemID I, toon B, versie I, volgnr I",
     "*id"},
    {"bouwdeel", "id I, bouwdeelSoortID I, factor I, Beschrijving S20, toon B, versie I",
     "*id, bouwdeelSoortIDX bouwdeelSoortID"},
    {"BTW", "id I, percentage F, toon B, versie I", "*id"},
    {"concrArtikel",
     "id I, concrBewerking I, concrBewerkingClass I, artikel I, artikelgroep I, "
     "normverbruik F, normverbruikbron I, normVerkPrijs F, Omschrijving S50, toon B, versie I, "
     "verpSoort I, verpSize F, verpEenh I",
     "*id, concrBewerkingX concrBewerking, concrBewerkingClassX concrBewerkingClass"},
    {"gebruikerToeslag", "id I, berekeningwijze I, naam S50, toon B, versie I, doorberekenen B",
     "*id, codeX berekeningwijze"},
    // postcodePostbus, fktPostcodePostbus: ours, as long as a postcode
    {"klant",
     "id I, email S50, extraInfo L, fax S15, btwnr S20, fktAdresIsAdres B, fktLand S20, "
     "fktPlaats S25, fktPostbus S20, fktPostcode S8, fktStraat S40, code S10, land S30, "
     "mobiel S15, naam S40, plaats S25, postbus S50, postcode S8, straat S40, telefoon S15, "
     "telefoon2 S15, toon B, versie I, voorvoegsel S20, FktVoorvoegsel S20, FktNaam S40, "
     "postcodePostbus S8, fktPostcodePostbus S8",
     "*id, codeIDX code"},
    // breedte is a float: logo widths have fractions
    {"logo", "id I, data L, breedte F, classID I", "*id"},
    // opmerking: ours
    {"offerteToeslag",
     "id I, berekeningwijze I, bedrag F, naam S50, offerte I, versie I, doorberekenen B, "
     "projectdeel I, projectdeelclass I, opmerking S250",
     "*id, codeX berekeningwijze"},
    {"offwerk",
     "id I, bewerkid I, eenheid S2, aantal F, min3 F, naam S30, norm_eenh S2, norm_min F, "
     "off_id I, offline_id I, toon B, totaal F, uren F, verkoop F, versie I",
     "*id, off_idX off_id, offline_idX offline_id"},
    {"personeel",
     "id I, email S50, extraInfo L, fax S50, indienst S50, inkoop C, land S20, mobiel S15, "
     "naam S35, plaats S25, postbus S20, postcode S7, sofinummer S15, straat S40, telefoon S15, "
     "telefoon2 S50, uitdienst S50, verkoop C, versie I, voorvoegsel S10, werkurenPerWeek F",
     "*id"},
    // id: the engine numbers the rows (the data layer reads the id back)
    {"PrjDeelRglBewerkingen",
     "id A, bewerkingID I, formuleID I, Aantal I, normsoort I, normtijd F, normtijdbron I, "
     "projectdeelRegelID I, omschrijving S50, systeemID I, toon B, totaalAfmetingen F, "
     "versie I, volgNr I",
     "*id, bewerkingIDX bewerkingID, offerteRegelIDX projectdeelRegelID, systeemIDX systeemID, "
     "volgNrX volgNr"},
    {"prjDeelRglBouwdeel",
     "id I, bouwdeelID I, breedte F, BreedteAantal I, HoogteAantal I, extraLengte F, "
     "extraLengteAantal I, hoogte F, aantal I, lengte F, omschrijving S50, ontwikkeldeMaat F, "
     "projectDeelRegelID I, toon B, versie I, volgnr I",
     "*id, bouwdeeliDX bouwdeelID, projectDeelIDX ontwikkeldeMaat"},
    // Lengte is a float: lengths have fractions
    {"prjDeelRglLosseBewerkingen",
     "id I, bewerkingID I, formuleID I, Aantal I, Lengte F, normtijd F, normtijdbron I, "
     "projectdeelRegelID I, omschrijving S50, systeemID I, toon B, totaalAfmetingen F, "
     "versie I, volgNr I",
     "*id, bewerkingIDX bewerkingID, offerteRegelIDX projectdeelRegelID, systeemIDX systeemID, "
     "volgNrX volgNr"},
    {"producent", kProducentFields, kProducentIndexes},
    {"Profiel", "id I, naam S50, omschrijving S100, toon B, versie I", "*id"},
    {"profielRegel", "id I, bewerking I, bouwdeel I, artikel I, profiel I, versie I", "*id"},
    // contactPersoonEmail, klPostcodePostbus, klFktPostcodePostbus, mwAangenomenRgl: ours
    {"Project",
     "id I, archief B, btw F, code S10, contactpersoon S30, contactpersoonTel S20, "
     "ExtraInfo L, aanbestedingDatum S50, klantID I, klCode S10, klEmail S50, klFax S15, "
     "klBtwNr S20, klFktAdresIsAdres B, klFktLand S20, klFktPlaats S25, klFktPostbus S30, "
     "klFktPostcode S8, klFktStraat S40, klLand S30, klMobiel S15, klNaam S40, klplaats S25, "
     "klPostbus S30, klPostcode S8, klStraat S40, klTelefoon S15, klTelefoon2 S15, "
     "klVoorvoegsel S20, land S30, Omschrijving S100, plaats S25, Postcode S8, profiel I, "
     "projectDir S100, regiewerk B, startdatum S10, Status I, Straat S40, telefoon S15, toon B, "
     "uurloonInkoop C, uurloonVerkoop C, versie I, werkMateriaalID I, sgMinEenh F, "
     "nsgMinEenh F, korting C, laatstgeopend S20, werkmatclassID I, percMatKosten F, "
     "uitvoerDatum S20, redenkorting S40, klFktVoorvoegsel S20, klFktNaam S40, "
     "offerteNummer I, contactPersoonEmail S50, klPostcodePostbus S8, klFktPostcodePostbus S8, "
     "calcBedrInk F, calcBedrVerk F, verbrBedrInk F, verbrBedrVerk F, meerwerkInk F, "
     "meerwerkVerk F, mwAangenomen B, mwAangenomenBedrag C, mwAangenomenRgl S250, "
     "meerwerkAparteFactuur B",
     "*id, archiefX archief, klantIDX klantID, offerteIDX werkMateriaalID, "
     "werkmatclassIDIdx werkmatclassID, codeIDX code, klCodeIDX klCode, "
     "idx_offerteNummer offerteNummer"},
    {"ProjectDeel",
     "id I, Beschrijving S50, toon B, versie I, volgNr I, hoofdProjectdeel I, aantal I, "
     "opmerking S50",
     "*id, werkMaterialenIDX hoofdProjectdeel"},
    {"projectdeelRegel",
     "id I, bouwdeelsoort I, bouwdeelNaam S70, beschrijving S70, projectdeelID I, toon B, "
     "versie I, volgNr I, aantal I",
     "*id, bouwdeelsoortX bouwdeelsoort, projectdeelIDX projectdeelID"},
    {"rtfTekst",
     "id I, class I, geldig B, beschrijving S50, menunaam S40, DefaultBestandnaam S20, "
     "defaultdir S60, nieuwepagina B, progID I, tekst0 L, tekst1 L, tekst2 L, toon B, versie I, "
     "viewerClass I, voorIeder B, Bewerkbaar B, EditorClass I, calculatie B, orders B, "
     "factuur B, checkOfferte B, checkOrder B, checkFacturen B",
     "*id, progIDX progID"},
    {"Systeem", kSysteemFields, kSysteemIndexes},
    // soort (one letter): ours
    {"verbruikAlgemeen",
     "id I, datum S20, kostenInk C, kostenVerk C, Omschrijving S50, projectID I, toon B, "
     "versie I, aantal F, soort S1, factuurId I",
     "*id, projectIDX projectID"},
    // omschrijving, soort: ours
    {"verbruikArtikel",
     "id I, artikelID I, datum S20, aantal F, inkoop C, kleurnr S50, projectID I, toon B, "
     "verkoop C, versie I, verpSoort I, verpSize F, verpEenh I, omschrijving S100, soort S1, "
     "factuurId I",
     "*id, artikelX artikelID, projectIDX projectID"},
    // omschrijving, soort: ours
    {"verbruikPersoneel",
     "id I, datum S20, personeelID I, projectID I, toon B, tijd F, uurloonInk C, "
     "uurloonVerk C, versie I, omschrijving S100, soort S1, factuurId I",
     "*id, artikelX personeelID, projectIDX projectID, idx_datum datum"},
    // opmerking: ours
    {"WerkMateriaal",
     "id I, glasInfoIsValid B, glasRegioNr I, glashoogte I, glasbebouwd B, kwaliteitseisen I, "
     "loopafstand I, moeilijkheidsgraad I, onderbrekingUitvoer I, organisatie I, "
     "overgangWerkplek I, seizoensinvloeden I, seriegrootte I, toon B, versie I, "
     "weersgevoeligheid I, extraArtMargePerc F, opmerking S250",
     "*id, weersgevoeligheidX weersgevoeligheid"},
    {"artPrijs", kArtPrijsFields, kArtPrijsIndexes},
    {"sdProjectDeelRegel",
     "id I, bouwdeelsoort I, bouwdeelnaam S70, beschrijving S70, projectdeelID I, toon B, "
     "versie I, volgNr I, bewerking S10, afmeting F, afmetingEenheid I, prijsPerEenheid F, "
     "minuten I, aantal I",
     "*id, bouwdeelsoortX bouwdeelsoort"},
    {"norm",
     "id I, bouwdeel I, bewerking I, formule I, artikelClass I, artikel I, tijd F, verbruik F, "
     "versie I",
     "*id"},
    {"foto",
     "id I, bijschrift S100, bronBestandnaam S128, bestandnaam S60, datum S8, project I, "
     "projectdeel I, projectdeelCla I, versie I",
     "*id, IDX_PROJECT project"},
    // ours: the index the id-list statements search
    {"tempIds", "tempId I", "tempIdX tempId"},
    // Text lengths and the secondary indexes: ours (the searches of the
    // invoice statements: by project, by number, by year).
    {"factuur",
     "id I, project I, jaar I, codeInt I, prefix S10, nummerLengte I, volgNr I, "
     "omschrijving S250, percentage I, bedrag F, btwBedrag C, betaald B, verstuurd B, "
     "verstuurdDatum S14, aanmaakdatum S14, bestandNaam S250, soort I, versie I",
     "*id, projectX project, codeIntX codeInt, jaarX jaar"},
    // Texts as long as a project part's; the index of its one search: ours.
    {"hoofdProjectdeel",
     "id I, offerte I, beschrijving S50, opmerking S50, volgNr I, aantal I, versie I",
     "*id, offerteX offerte", false},
    // normglascode as long as a glass code; the index of its one search: ours.
    {"glasProfielRegel", "id I, profiel I, winddrukID I, normglascode S50, Ruit I, versie I",
     "*id, profielX profiel", false},
    {"toeslagPrjdeel", "id I, toeslag I, projectdeel I, projectdeelClass I", "*id", false},
};

// Cuts the text at the separator and keeps the parts that are not empty after trimming. "*id,
// progIDX progID" cut at the comma gives "*id" and "progIDX progID"; a doubled or trailing comma
// adds nothing, so ParseTable never sees an empty field or index text.
std::vector<std::string> SplitTrimmed(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // With <= the pass after a trailing separator, where start equals the size, is still a legal
  // substr. The last part sets end to the size, start becomes size + 1 and the loop ends; an empty
  // text takes one pass and yields nothing.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    std::string part = TrimText(text.substr(start, end - start));
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// Splits at the first blank: "kortTekst S130" becomes the name kortTekst and the kind S130, giving
// a String of size 130. The table name serves the assert messages alone, so that a wrong text can
// be traced to its row.
TSchemaField ParseField(const std::string& tableName, const std::string& text) {
  const size_t blank = text.find(' ');
  // Without this check npos + 1 would wrap to 0 and the whole text would serve as name and kind at
  // once: a lone "Bedrag" would pass as a Boolean because it starts with B.
  ZYL_ASSERT(blank != std::string::npos, "schema: field '" + text + "' of " + tableName);
  TSchemaField f{text.substr(0, blank), TSchemaType::Integer, 0};
  const std::string kind = text.substr(blank + 1);
  // The letter is case-sensitive, and the kinds other than S look no further than this one
  // character. A second blank between name and kind would make the kind start with a blank and end
  // in the default branch.
  switch (kind[0]) {
    case 'I':
      f.type = TSchemaType::Integer;
      break;
    case 'B':
      f.type = TSchemaType::Boolean;
      break;
    case 'F':
      f.type = TSchemaType::Float;
      break;
    case 'C':
      f.type = TSchemaType::Currency;
      break;
    case 'M':
      f.type = TSchemaType::Memo;
      break;
    case 'L':
      f.type = TSchemaType::Blob;
      break;
    case 'A':
      f.type = TSchemaType::AutoInc;
      break;
    case 'S': {
      f.type = TSchemaType::String;
      const char* first = kind.data() + 1;
      const auto [end, ec] = std::from_chars(first, kind.data() + kind.size(), f.size);
      // Three conditions for different mistakes: ec catches a bare "S" or a number too large for
      // int, end catches leftovers as in "S10x", and size > 0 catches "S0" and "S-5", which
      // from_chars reads as valid numbers.
      ZYL_ASSERT(ec == std::errc() && end == kind.data() + kind.size() && f.size > 0,
                 "schema: string length of " + tableName + "." + f.name);
      break;
    }
    default:
      // An unknown letter must not slip through with the Integer that f was started with, as the
      // column would then get the wrong kind.
      ZYL_ASSERT(false, "schema: kind of " + tableName + "." + f.name);
  }
  return f;
}

// Builds one table in two passes, fields first, because the second pass looks up the field of an
// index with FindField. Both lists keep the order of their texts.
TSchemaTable ParseTable(const TTableText& text) {
  TSchemaTable t;
  t.name = text.name;
  t.listed = text.listed;
  for (const std::string& f : SplitTrimmed(text.fields, ','))
    t.fields.push_back(ParseField(t.name, f));
  for (const std::string& ix : SplitTrimmed(text.indexes, ',')) {
    TSchemaIndex index;
    // SplitTrimmed drops empty parts, so there is a first character to look at. "*S24_12_8" gives
    // a primary index on S24_12_8 and leaves its name empty.
    if (ix[0] == '*') {
      index.primary = true;
      index.fields = ix.substr(1);
    } else {
      // A secondary entry such as "codeX berekeningwijze" is cut at its first blank into the index
      // name codeX and the field berekeningwijze. Without a blank there is no field to index, so
      // the check has to come before the two substr calls.
      const size_t blank = ix.find(' ');
      ZYL_ASSERT(blank != std::string::npos, "schema: index '" + ix + "' of " + t.name);
      index.name = ix.substr(0, blank);
      index.fields = TrimText(ix.substr(blank + 1));
    }
    // The whole remaining text is looked up as one name, so an index covers exactly one field; two
    // field names in a row would match nothing. The comparison ignores case, but the index keeps
    // the spelling of its own text.
    ZYL_ASSERT(t.FindField(index.fields) != nullptr,
               "schema: index field " + index.fields + " of " + t.name);
    t.indexes.push_back(index);
  }
  return t;
}

// N is deduced from the array, so a table added to kZyl1Tables or kZyl2Tables is picked up without
// a count to adjust. The result has the order of the array, and through it SchemaTables and
// SchemaTableList have it too.
template <size_t N>
std::vector<TSchemaTable> ParseTables(const TTableText (&texts)[N]) {
  std::vector<TSchemaTable> tables;
  for (const TTableText& text : texts)
    tables.push_back(ParseTable(text));
  return tables;
}

// The static is filled at the first call, once even when threads arrive together, and lives until
// the program ends. That is what lets FindSchemaTable and FindField hand out plain pointers into
// it. A mistake in a zyl1 text shows up at this first call, not at compile time.
const std::vector<TSchemaTable>& Zyl1Tables() {
  static const std::vector<TSchemaTable> tables = ParseTables(kZyl1Tables);
  return tables;
}

const std::vector<TSchemaTable>& Zyl2Tables() {
  static const std::vector<TSchemaTable> tables = ParseTables(kZyl2Tables);
  return tables;
}

}  // namespace

// Folds A to Z and nothing else, independent of locale: "Producent" equals "producent", while
// bytes above 127 must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  // Unequal lengths can't match, and the loop below relies on this test when it indexes b with the
  // length of a.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Moves a capital by the distance between the two alphabets: 'P' is 80, and 80 - 65 + 97 = 112
    // is 'p'.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Walks the fields in order and returns the first match, so two names in one table that differ in
// case alone could not both be reached. The pointer goes into the fields vector and is valid as
// long as that vector is neither changed nor destroyed.
const TSchemaField* TSchemaTable::FindField(const std::string& fieldName) const {
  for (const TSchemaField& f : fields)
    if (SameName(f.name, fieldName)) return &f;
  return nullptr;
}

// Expects kZyl1 or kZyl2. Callers get a reference to the shared definition, not a copy, and just
// the catalogue asked for is parsed.
const std::vector<TSchemaTable>& SchemaTables(int catalogue) {
  ZYL_ASSERT(catalogue == kZyl1 || catalogue == kZyl2,
             "schema: no catalogue " + std::to_string(catalogue));
  return catalogue == kZyl1 ? Zyl1Tables() : Zyl2Tables();
}

// Builds a new list of names at each call. For zyl1 that is all its tables; for zyl2
// hoofdProjectdeel, glasProfielRegel and toeslagPrjdeel are left out because their rows pass
// false.
std::vector<std::string> SchemaTableList(int catalogue) {
  std::vector<std::string> names;
  for (const TSchemaTable& t : SchemaTables(catalogue))
    if (t.listed) names.push_back(t.name);
  return names;
}

// Searches the unlisted tables too. The catalogue matters because names recur with other layouts:
// "rtftekst" with kZyl1 finds RTFTekst with a menunaam of 60 bytes, with kZyl2 rtfTekst with one
// of 40, and the two norm tables share little more than id and versie.
const TSchemaTable* FindSchemaTable(int catalogue, const std::string& name) {
  for (const TSchemaTable& t : SchemaTables(catalogue))
    if (SameName(t.name, name)) return &t;
  return nullptr;
}

// Says that a name exists somewhere, not where: "Ruit" passes as a field of the unlisted
// glasProfielRegel. Index names don't count, so "progIDX" is refused. The search stops at the
// first hit, so a name found in zyl1 doesn't touch zyl2.
bool IsSchemaName(const std::string& name) {
  for (int catalogue : {kZyl1, kZyl2})
    for (const TSchemaTable& t : SchemaTables(catalogue))
      if (SameName(t.name, name) || t.FindField(name) != nullptr) return true;
  return false;
}
