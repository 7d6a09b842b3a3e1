// Id objects and id lists: identity and origin rules, needs-saving, the base
// persistence operations and their messages, memo, comparison, and the list
// operations (stable sorts, doubles, names, renumbering, saving).
#include "classes/IDObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/Intlist.h"
#include "All/assocArrayU.h"
#include "All/invoerU.h"
#include "All/xmlU.h"
#include "All/zylText.h"
#include "common/tempFolder.h"
#include "fakes/FakeSession.h"

namespace {

// Counts the calls of the three persistence methods before passing them to the base class, so a
// test can tell whether a read, an insert or an update took place. It can also make a read fail.
class TProbe : public TNamedIdObject {
  ZYL_CLASS(TProbe, TNamedIdObject)
 public:
  TProbe() = default;
  TProbe(int id, const std::string& name) : TNamedIdObject(id, true) {
    SetName(name);
    // SetName marks the object as changed, so the mark is cleared to let a test begin with an
    // unmarked object.
    SetNeedsSaving(false);
  }
  int loads = 0, inserts = 0, updates = 0;
  bool failLoad = false;
  void load() override {
    ++loads;
    // Thrown after counting but before the base class reads, so a failed attempt shows up in loads
    // while the object stays not loaded.
    if (failLoad) throw EZylException("leesfout");
    TNamedIdObject::load();
  }
  void savenew() override {
    ++inserts;
    TNamedIdObject::savenew();
  }
  void update() override {
    ++updates;
    TNamedIdObject::update();
  }
};

// A sibling of TProbe: it shares the named base class but is a different class, which is what
// Assign has to notice.
class TOther : public TNamedIdObject {
  ZYL_CLASS(TOther, TNamedIdObject)
};

// Supplies the tag, names and values that WriteXML needs; the base versions of the two field
// methods just report that they are not defined.
class TTagged : public TNamedIdObject {
  ZYL_CLASS(TTagged, TNamedIdObject)
 public:
  std::string GetXMLTag() override { return "tg"; }
  void GetXMLFields(std::vector<std::string>& names) override { names = {"id", "naam"}; }
  void GetXMLValues(std::vector<std::string>& values) override {
    // Values pair with the names by position, so both lists must keep the same order and length.
    values = {IdAsString(), GetName()};
  }
};

// GoogleTest builds a new fixture for each test, so every test here gets its own FakeSession.
struct IdObject : ::testing::Test {
  FakeSession fake;
};

// Once an id is positive, a different positive id is refused, but the same id, 0 or -1 is
// accepted: 7 to 5 raises, 7 to -1 and -1 to 5 do not.
TEST_F(IdObject, SecondDifferentPositiveIdIsRefused) {
  struct Case {
    int start, next;
    bool raises;
  } cases[] = {{7, 5, true},  {7, -1, false}, {7, 0, false},
               {7, 7, false}, {-1, 5, false}, {0, 5, false}};
  for (const Case& c : cases) {
    TNamedIdObject o(c.start, true);
    if (c.raises) {
      try {
        o.SetID(c.next);
        ADD_FAILURE() << c.start << " -> " << c.next;
      } catch (const EZylException& e) {
        EXPECT_STREQ(e.what(), "ID twee maal geinitialiseerd in class: TNamedIdObject");
      }
      // A refused change must leave the old id in place.
      EXPECT_EQ(o.GetID(), c.start);
    } else {
      o.SetID(c.next);
      EXPECT_EQ(o.GetID(), c.next);
    }
  }
}

TEST_F(IdObject, StartsAsTheConstructorSays) {
  TIDObject fresh;  // CreateNew
  EXPECT_EQ(fresh.GetID(), -1);
  EXPECT_TRUE(fresh.IsVisible());
  EXPECT_EQ(fresh.GetUserId(), -1);
  EXPECT_EQ(fresh.GetProgId(), -1);
  EXPECT_EQ(fresh.GetOrigin(), OriginProgramma);
  EXPECT_EQ(fresh.GetOwner(), nullptr);
  EXPECT_FALSE(fresh.NeedsSaving() || fresh.IsLoaded() || fresh.IsOpened());
  TIDObject hidden(12, false);
  EXPECT_EQ(hidden.GetID(), 12);
  EXPECT_FALSE(hidden.IsVisible());
}

TEST_F(IdObject, SettersMarkOnlyARealChange) {
  TProbe o(5, "Schilderwerk");
  o.SetCode("");
  o.SetOrder(0);
  o.SetName("Schilderwerk");
  o.SetUserId(-1);
  o.SetOrigin(OriginGebruiker);  // never marks
  o.SetOrigId(3);                // never marks
  EXPECT_FALSE(o.NeedsSaving());
  o.SetName("schilderwerk");  // case counts
  EXPECT_TRUE(o.NeedsSaving());
  // The unary plus turns each lambda into a plain function pointer; without it the lambdas have
  // different types and the braced list could not be looped over.
  for (auto change : {+[](TProbe& p) { p.SetCode("K1"); }, +[](TProbe& p) { p.SetOrder(2); },
                      +[](TProbe& p) { p.SetUserId(9); }}) {
    // Cleared before each change, so that every setter has to set the mark itself and cannot lean
    // on the one before.
    o.SetNeedsSaving(false);
    change(o);
    EXPECT_TRUE(o.NeedsSaving());
  }
  // Saving clears the mark.
  o.update();
  EXPECT_FALSE(o.NeedsSaving());
}

// Hiding marks the object, while showing it neither sets nor clears the mark. A loader can
// therefore make an object visible without causing a save.
TEST_F(IdObject, SettingVisibilityMarksOnlyTheHide) {
  TNamedIdObject o(3, true);
  o.SetVisible(false);
  EXPECT_TRUE(o.NeedsSaving());
  o.SetVisible(true);
  EXPECT_TRUE(o.NeedsSaving());  // still marked from the hide
  EXPECT_TRUE(o.IsVisible());

  TNamedIdObject loaded(4, false);  // as a loader made it: hidden, not marked
  loaded.SetVisible(true);
  EXPECT_TRUE(loaded.IsVisible());
  EXPECT_FALSE(loaded.NeedsSaving());
}

// The state is 0 for a program item, 1 for a user item without a program id and 2 for a user's
// version of a program item. DbId gives a program item's own id, a user item's user id when it has
// one (17 for id 42), and otherwise the id less 600000, so 600123 gives 123. The last row combines
// program origin with a user id, for which no row can be named.
TEST_F(IdObject, ItemStatesColoursAndCatalogueRowId) {
  struct Case {
    uint8_t origin;
    int userid, progid, id;
    int state;
    TColor colour;
    int dbId;  // -2: assertion
  } cases[] = {
      {OriginProgramma, -1, -1, 42, 0, RGBColor(255, 255, 128), 42},
      {OriginGebruiker, -1, -1, 600123, 1, RGBColor(128, 255, 128), 123},
      {OriginGebruiker, 55, -1, 600055, 1, RGBColor(128, 255, 128), 55},
      {OriginGebruiker, 17, 42, 42, 2, RGBColor(255, 255, 200), 17},
      {OriginProgramma, 3, -1, 42, 2, clWhite, -2},
  };
  for (const Case& c : cases) {
    TNamedIdObject o(c.id, true);
    o.SetOrigin(c.origin);
    o.SetUserId(c.userid);
    o.SetOrigId(c.progid);
    EXPECT_EQ(o.GetChangeState(), c.state) << c.id;
    EXPECT_EQ(o.GetRowColour(), c.colour) << c.id;
    if (c.dbId == -2)
      EXPECT_THROW(o.DbId(), EZylAssertion);
    else
      EXPECT_EQ(o.DbId(), c.dbId);
  }
  // Without an object the colour is the ordinary window background.
  EXPECT_EQ(RowColourOf(nullptr), clWindow);
}

// A class mismatch gives a message and a beep but does not stop the copy: name, visibility and the
// needs-saving mark still arrive, while the target keeps its id.
TEST_F(IdObject, AssignAcrossClassesWarnsButCopies) {
  TProbe target(1, "a");
  TOther source;
  source.SetName("b");
  source.SetVisible(false);  // hides: visible false, needs saving
  target.Assign(&source);
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0], "Error in assign. Self is TProbe, parameter is TOther");
  EXPECT_EQ(fake.ui.beeps, 1);
  EXPECT_EQ(target.GetName(), "b");
  EXPECT_FALSE(target.IsVisible());
  EXPECT_TRUE(target.NeedsSaving());
  EXPECT_EQ(target.GetID(), 1);  // identity is not copied
  EXPECT_THROW(target.Assign(nullptr), EZylAssertion);
}

TEST_F(IdObject, CloneAndUserCopy) {
  TProbe original(42, "Grondverf");
  original.SetCode("G1");
  // The clone has the same dynamic class and name but the id of an unstored object, so saving it
  // cannot overwrite row 42.
  std::unique_ptr<TIDObject> clone = original.Clone();
  ASSERT_TRUE(Is<TProbe>(clone.get()));
  EXPECT_EQ(static_cast<TProbe*>(clone.get())->GetName(), "Grondverf");
  EXPECT_EQ(clone->GetID(), -1);
  EXPECT_EQ(clone->GetCode(), "");

  std::unique_ptr<TIDObject> copy = original.CopyAsUserItem();
  EXPECT_EQ(copy->GetOrigin(), OriginGebruiker);
  EXPECT_EQ(copy->GetUserId(), -1);
  // The copy already has user origin, and copying a user item this way is refused.
  EXPECT_THROW(copy->CopyAsUserItem(), EZylAssertion);
}

// An object with id -1 has no row, so nothing is read. Otherwise the loaded state is set after a
// successful read: the second call on the stored probe does nothing, whereas the failing probe
// reads again and reaches two loads.
TEST_F(IdObject, EnsureLoadedReadsOnceAndNotWhenUnstored) {
  TProbe unstored(-1, "x");
  unstored.EnsureLoaded();
  EXPECT_EQ(unstored.loads, 0);

  TProbe stored(8, "y");
  stored.EnsureLoaded();
  stored.EnsureLoaded();
  EXPECT_EQ(stored.loads, 1);
  EXPECT_TRUE(stored.IsLoaded());

  TProbe failing(9, "z");
  failing.failLoad = true;
  EXPECT_THROW(failing.EnsureLoaded(), EZylException);
  EXPECT_FALSE(failing.IsLoaded());
  failing.failLoad = false;
  failing.EnsureLoaded();  // tried again
  EXPECT_EQ(failing.loads, 2);
  EXPECT_TRUE(failing.IsLoaded());
}

// Remove raises an exception, whereas the other unsupported operations report a message and
// return, so a caller cannot rely on an exception to notice them.
TEST_F(IdObject, UnsupportedOperationsAndBaseTexts) {
  TNamedIdObject o(1, true);
  try {
    o.Remove();
    ADD_FAILURE();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(), "Remove is niet geimplementeerd voor TNamedIdObject");
  }
  o.SetNeedsSavingDeep();
  std::vector<std::string> names;
  o.GetXMLFields(names);
  o.GetXMLValues(names);
  EXPECT_EQ(o.ClassID(), -1);
  // The last message, the bare class name, comes from ClassID. Comparing the whole list also fixes
  // the order in which the calls reported.
  EXPECT_EQ(fake.ui.messages,
            (std::vector<std::string>{
                "SetNeedsSavingDeep is niet geimplementeerd voor TNamedIdObject",
                "GetXMLFields is niet gedefinieerd voor class TNamedIdObject",
                "GetXMLValues is niet gedefinieerd voor class TNamedIdObject", "TNamedIdObject"}));
  EXPECT_EQ(o.GetXMLTag(), "xmlcode van class TNamedIdObject");
  // The unsupported deep version must not mark the object itself either.
  EXPECT_FALSE(o.NeedsSaving());
}

// Origin decides about editing and deleting; resetting also needs a program id, since without one
// there is no program version to return to. Visibility changes just the reason given for refusing
// to delete a program item.
TEST_F(IdObject, EditDeleteAndResetPermissions) {
  struct Case {
    uint8_t origin;
    int userid, progid;
    bool visible;
    const char* edit;   // "" when allowed
    const char* del;    // "" when allowed
    const char* reset;  // "" when allowed
  } cases[] = {
      {OriginProgramma, -1, -1, true, "U mag geen programma-onderdeel verwijderen of wijzigen",
       "Dit mag niet gewist worden omdat dit onderdeel bij het programma hoort (programmadatabase)",
       "Dit item is al zoals het bij installatie al bij het programma zat"},
      {OriginProgramma, -1, -1, false, "U mag geen programma-onderdeel verwijderen of wijzigen",
       "Het is al onzichtbaar en het is samen met Palentor geïnstalleerd",
       "Dit item is al zoals het bij installatie al bij het programma zat"},
      {OriginGebruiker, 5, -1, true, "", "",
       "Dit is een door u zelf ingevoerd item dat niet bij het programma geleverd is. U kunt "
       "daarom niet resetten"},
      {OriginGebruiker, 5, 42, true, "", "", ""},
  };
  for (const Case& c : cases) {
    TNamedIdObject o(42, c.visible);
    o.SetOrigin(c.origin);
    o.SetUserId(c.userid);
    o.SetOrigId(c.progid);
    std::string msg;
    // An allowed action has no refusal text, so a terminator as the first character stands for
    // permission.
    EXPECT_EQ(o.CanEdit(msg), *c.edit == 0);
    EXPECT_EQ(msg, c.edit);
    EXPECT_EQ(o.CanDelete(msg), *c.del == 0);
    EXPECT_EQ(msg, c.del);
    EXPECT_EQ(o.CanResetMsg(msg), *c.reset == 0);
    EXPECT_EQ(msg, c.reset);
    // The variant without a message must agree with the one that explains itself.
    EXPECT_EQ(o.CanReset(), *c.reset == 0);
  }
}

TEST_F(IdObject, DataEntryModeMayDeleteProgramItemsButNotReset) {
  namespace fs = std::filesystem;
  TTempFolder tmp;
  const fs::path dir = tmp.Path();
  fs::create_directories(dir / "invoer");
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // InitInvoerModus reads it.
  std::ofstream(dir / "invoer" / "invoer.dat") << "toegang\n";
  InitInvoerModus(dir, "toegang");
  ASSERT_TRUE(IsInvoerModus());
  TNamedIdObject program(42, true);
  // Has the origin, user id and program id with which a reset is normally allowed, so the refusal
  // below can come from the data-entry mode alone.
  TNamedIdObject userCopy(42, true);
  userCopy.SetOrigin(OriginGebruiker);
  userCopy.SetUserId(3);
  userCopy.SetOrigId(42);
  std::string msg;
  EXPECT_TRUE(program.IsDeletable());
  EXPECT_FALSE(userCopy.CanResetMsg(msg));
  EXPECT_EQ(msg, "Reset kan niet in het invoerprogramma");
  // The mode is not part of the fixture and would outlast this test, changing the permissions that
  // other tests expect.
  InitInvoerModus(dir, "");
  EXPECT_FALSE(IsInvoerModus());
}

// The data layer is called with the user id 7, not the program id 42. The object then becomes a
// program item and is read once more, which leaves it unmarked; a second reset finds no user id
// and asserts.
TEST_F(IdObject, ResetToProgramVersionGoesThroughTheDataLayer) {
  TProbe o(42, "Grondverf");
  o.SetOrigin(OriginGebruiker);
  o.SetUserId(7);
  o.SetOrigId(42);
  o.ResetToProgramVersion();
  EXPECT_EQ(fake.data.calls, std::vector<std::string>{"ResetToProgramVersion 7"});
  EXPECT_TRUE(o.IsProgramItem());
  EXPECT_EQ(o.loads, 1);
  EXPECT_FALSE(o.NeedsSaving());
  EXPECT_THROW(o.ResetToProgramVersion(), EZylAssertion);  // no user row any more
}

// The memo is fetched on first use and kept, so two reads and an unchanged save add up to one call
// on the data layer. Row 123 follows from the id: 600123 less 600000.
TEST_F(IdObject, MemoIsReadOnFirstUseAndWrittenOnlyWhenChanged) {
  fake.data.extraInfo[123] = "eerste tekst";
  TNamedIdObject o(600123, true);
  o.SetOrigin(OriginGebruiker);  // user-made: row 123 of zyl2
  o.SetNeedsSaving(true);
  EXPECT_EQ(o.MemoAsString(), "eerste tekst");
  EXPECT_FALSE(o.NeedsSaving());  // reading clears the mark
  o.MemoAsString();
  o.SaveMemo();  // unchanged: nothing written
  EXPECT_EQ(fake.data.calls, std::vector<std::string>{"LoadExtraInfo 123"});

  TMemoryStream edited("nieuwe tekst");
  o.LoadMemoFromStream(edited);
  // SaveMemo writes a memo that is marked as changed, and the write clears the mark again.
  o.SetMemoChanged(true);
  o.SaveMemo();
  EXPECT_EQ(fake.data.extraInfo[123], "nieuwe tekst");
  EXPECT_FALSE(o.IsMemoChanged());

  TNamedIdObject unstored;
  EXPECT_EQ(unstored.MemoAsString(), "");  // a new object has no row to read
  EXPECT_THROW(unstored.SaveMemo(), EZylAssertion);
}

// A memo filled from a stream counts as present, so the first use must not fetch row 5 and replace
// the new text with "oud".
TEST_F(IdObject, EditedMemoSurvivesTheFirstUse) {
  fake.data.extraInfo[5] = "oud";
  TNamedIdObject o(5, true);
  TMemoryStream edited("nieuw");
  o.LoadMemoFromStream(edited);
  EXPECT_EQ(o.MemoAsString(), "nieuw");
}

TEST_F(IdObject, OriginTextsAndTableAndCode) {
  TNamedIdObject o(1, true);
  o.SetOriginFromString("gebruiker");
  EXPECT_EQ(o.OriginAsString(), "gebruiker");
  o.SetOriginFromString("programma");
  EXPECT_EQ(o.OriginAsString(), "programma");
  try {
    // The texts are matched with case, so a capital is enough to make this one unknown.
    o.SetOriginFromString("Gebruiker");
    ADD_FAILURE();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(), "Onbekende codering voor datakind: Gebruiker");
  }

  // The table name is looked up in the data layer under the object's class name.
  fake.data.tables["TNamedIdObject"] = "naamtabel";
  EXPECT_EQ(o.GetTableName(), "naamtabel");

  o.AssignNewCode();
  EXPECT_EQ(o.GetCode(), "K1");
  // Assigning a new code does not mark the object, unlike SetCode with a changed value.
  EXPECT_FALSE(o.NeedsSaving());

  EXPECT_EQ(o.NotInZyl1Text(), "");
  o.SetOrigin(OriginGebruiker);
  EXPECT_EQ(o.NotInZyl1Text(), "Onbekende class in classToStringNL zit niet in de zyl1");
}

// Setting the same owner again is harmless, but another owner is accepted only after clearing the
// first, which guards against an object silently moving between owners. SetOwnerUnchecked skips
// that rule.
TEST_F(IdObject, OwnerMayOnlyBeClearedOrSetAgain) {
  TNamedIdObject a, b, child;
  child.SetOwner(&a);
  child.SetOwner(&a);
  EXPECT_THROW(child.SetOwner(&b), EZylAssertion);
  EXPECT_EQ(child.GetOwner(), &a);
  child.SetOwner(nullptr);
  child.SetOwner(&b);
  EXPECT_EQ(child.GetOwner(), &b);
  child.SetOwnerUnchecked(&a);
  EXPECT_EQ(child.GetOwner(), &a);

  TNamedIdObject grandchild;
  grandchild.SetOwner(&child);
  // The whole chain is followed: grandchild to child to a. An object is not its own owner, so the
  // self case needs IsSelfOrOwnedBy.
  EXPECT_TRUE(IsOwnedBy(&grandchild, &a));
  EXPECT_FALSE(IsOwnedBy(&grandchild, &b));
  EXPECT_FALSE(IsOwnedBy(&grandchild, &grandchild));
  EXPECT_TRUE(IsSelfOrOwnedBy(&grandchild, &grandchild));
}

// These routines accept a null pointer and return a fixed substitute, so callers can show an
// optional reference without testing it first.
TEST_F(IdObject, FreeRoutinesForNone) {
  TNamedIdObject o(4, true);
  o.SetName("Pot");
  EXPECT_EQ(IdOf(&o), 4);
  EXPECT_EQ(IdOf(nullptr), -1);
  EXPECT_EQ(NameOrUndefined(&o), "Pot");
  EXPECT_EQ(NameOrUndefined(nullptr), "undefined");
  EXPECT_EQ(GetVerpakkingNaam(nullptr), "Onbekend");
  EXPECT_EQ(GetVerpakkingNaam(&o), "Pot");
}

TEST_F(IdObject, ReadsFromAnAssociationArray) {
  TAssocArr arr;
  arr.SetValue("id", "31");
  arr.SetValue("naam", "Latex");
  TNamedIdObject o;
  o.LoadFromAssoc(arr, &fake.session);
  EXPECT_EQ(o.GetID(), 31);
  EXPECT_EQ(o.GetName(), "Latex");
  TNamedIdObject p;
  try {
    // The second argument must be the session data; any other object is refused with both class
    // names in the text.
    p.LoadFromAssoc(arr, &o);  // not the session's look-ups
    ADD_FAILURE();
  } catch (const EZylAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("In class 'TNamedIdObject' is sd een 'TNamedIdObject' en "
                                         "niet een BaseSessionData"),
              std::string::npos);
  }
}

// The order of the members matters: the writer holds on to the other three, so it is declared
// last, built last and destroyed first.
struct XmlOut {
  TXmlCharConverter converter;
  TMemoryStream stream;
  TStringStack stack;
  TXmlWriter writer{converter, stream, stack};
};

// Names are compared without white space and case, so "Buiten  muur" equals "buitenmuur". With a
// writer, a failed comparison also writes an element holding one child per differing field, with
// both values and a number for the kind of difference.
TEST_F(IdObject, WritesItsElementAndADifferenceReport) {
  XmlOut out;
  TTagged t;
  t.SetID(5);
  t.SetName("Muur");
  t.WriteXML(out.writer);
  EXPECT_NE(out.writer.GetText().find("<tg id = \"5\" naam = \"Muur\">"), std::string::npos);

  TTagged a, b;
  a.SetName("Buiten  muur");
  b.SetName("buitenmuur");
  EXPECT_TRUE(a.CompareWith(&b, nullptr));  // white space and case do not count
  b.SetName("Binnenmuur");
  b.SetVisible(false);
  XmlOut report;
  // The two lists are extra attribute names and their values, paired by position and written after
  // the id in the opening tag.
  EXPECT_FALSE(a.CompareWith(&b, &report.writer, {"soort"}, {"wand"}));
  const std::string text = report.writer.GetText();
  EXPECT_NE(text.find("<tg id = \"-1\" soort = \"wand\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<zichtbaar value_self = \"True\" value_param = \"False\" diff_id = \"5\">"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<naam value_self = \"Buiten  muur\" value_param = \"Binnenmuur\" "
                      "diff_id = \"1\">"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("</tg>"), std::string::npos);
}

// Money is held in ten-thousandths: 100000 is written as 10,00. A difference of 199 still passes
// and 200, or 0.02, does not.
TEST(FieldComparer, KindsOfDifference) {
  XmlOut out;
  TFieldComparer cmp(&out.writer);
  TNamedIdObject x;
  x.SetName("X");
  EXPECT_TRUE(cmp.Money("bedrag", 100000, 100199));  // within 0.02
  EXPECT_FALSE(cmp.Money("bedrag", 100000, 100200));
  EXPECT_TRUE(cmp.Single("tijd", 1.5f, 1.5f));
  // References are equal when they point to the same object; in the report a null one appears as
  // "undefined".
  EXPECT_FALSE(cmp.Ref("artikel", &x, nullptr));
  EXPECT_TRUE(cmp.Ref("artikel", &x, &x));
  const std::string text = out.writer.GetText();
  EXPECT_NE(text.find("<bedrag value_self = \"10,00\" value_param = \"10,02\" diff_id = \"2\">"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<artikel value_self = \"X\" value_param = \"undefined\" diffId = \"4\">"),
            std::string::npos)
      << text;
}

// ---- Lists ----

struct IdList : ::testing::Test {
  // Declared before items, so the fake session exists before the first probe and is still there
  // while the list is destroyed.
  FakeSession fake;
  TIdListO items;
  // The list takes ownership of the probe; the returned pointer is for looking at it and must not
  // be deleted. The mark is cleared because setting the order may have set it.
  TProbe* Add(int id, const std::string& name, int order = 0) {
    auto* p = new TProbe(id, name);
    p->SetOrder(order);
    p->SetNeedsSaving(false);
    items.Add(p);
    return p;
  }
  std::string Names(const TTypedList& list) const {
    std::string s;
    // The cast is unchecked, so this helper may be used just for lists that hold TProbe objects.
    for (TObject* o : list)
      s += static_cast<TProbe*>(o)->GetName();
    return s;
  }
};

// Equal items must keep their relative order. The orders 1, 0, 1, 0 for a to d give "bdac", with b
// before d and a before c as they stood, and a comparison that returns 0 for everything changes
// nothing.
TEST_F(IdList, SortsAreStable) {
  Add(3, "a", 1);
  Add(1, "b", 0);
  Add(3, "c", 1);
  Add(2, "d", 0);
  items.SortWith([](void*, TIDObject*, TIDObject*) { return 0; }, nullptr);
  EXPECT_EQ(Names(items), "abcd");
  items.SortByOrder();
  EXPECT_EQ(Names(items), "bdac");
  items.SortById();
  EXPECT_EQ(Names(items), "bdac");  // ids 1, 2, 3, 3: a before c as it stood
  auto byName = [](void*, TIDObject* x, TIDObject* y) {
    return CompareTextCallback(static_cast<TProbe*>(x)->GetName(),
                               static_cast<TProbe*>(y)->GetName());
  };
  items.SortDirected(false, byName, nullptr);
  EXPECT_EQ(Names(items), "dcba");
  // The list now starts with d and c; by name d comes after c, so the reversed comparison gives
  // -1.
  EXPECT_EQ(items.CompareReversed(items.Get(0), items.Get(1)), -1);
}

// The ids 3, 5, 3 leave a and b. The view does not own its objects, so dropping c from it leaves c
// in items, which still owns it.
TEST_F(IdList, RemoveDoublesKeepsTheFirstOccurrence) {
  TIdList view;
  view.Add(Add(3, "a"));
  view.Add(Add(5, "b"));
  view.Add(Add(3, "c"));
  view.RemoveDoubles();
  EXPECT_EQ(Names(view), "ab");
  EXPECT_THROW(items.RemoveDoubles(), EZylAssertion);  // an owning list
}

TEST_F(IdList, FindsByIdAndByNameIgnoringCase) {
  TNamedIDlistO named;
  auto* s = new TNamedIdObject(8, true);
  s->SetName("Schilderwerk");
  named.Add(s);
  EXPECT_EQ(named.FindByName("schilderwerk"), s);
  // The whole name has to match apart from case; a beginning is not enough.
  EXPECT_EQ(named.FindByName("Schilder"), nullptr);
  EXPECT_EQ(named.FindByID(8), s);
  EXPECT_EQ(named.IndexOfId(9), -1);
}

// Moving index 2 to 0 gives c, a, b, after which order numbers follow position: c goes from 2 to
// 0, a from 0 to 1 and b from 1 to 2. All three changed, so all three need saving.
TEST_F(IdList, MoveRenumbersAndMarksTheChangedOnes) {
  TProbe* a = Add(1, "a", 0);
  TProbe* b = Add(2, "b", 1);
  TProbe* c = Add(3, "c", 2);
  items.Move(2, 0);
  EXPECT_EQ(Names(items), "cab");
  EXPECT_EQ(c->GetOrderNr(), 0);
  EXPECT_EQ(a->GetOrderNr(), 1);
  EXPECT_EQ(b->GetOrderNr(), 2);
  EXPECT_EQ(items.CountNeedsSaving(), 3);
  EXPECT_TRUE(items.AnyNeedsSaving());
}

// SaveAll inserts the probe with id -1 and updates the one with id 4, as the counters show.
TEST_F(IdList, RemoveIdsObjectsAndSaveAll) {
  TProbe* unstored = Add(-1, "a");
  TProbe* stored = Add(4, "b");
  Add(5, "c");
  Add(6, "d");
  items.SaveAll();
  EXPECT_EQ(unstored->inserts, 1);
  EXPECT_EQ(unstored->updates, 0);
  EXPECT_EQ(stored->updates, 1);
  EXPECT_EQ(stored->inserts, 0);
  // Id 77 is not in the list and is simply skipped.
  items.RemoveIds(TIntList{5, 6, 77});
  EXPECT_EQ(Names(items), "ab");
  items.RemoveObject(stored);
  EXPECT_EQ(Names(items), "a");
  TProbe loose(-1, "x");
  // Unlike an unknown id, an object that is not in the list is treated as a programming error.
  EXPECT_THROW(items.RemoveObject(&loose), EZylAssertion);
}

}  // namespace
