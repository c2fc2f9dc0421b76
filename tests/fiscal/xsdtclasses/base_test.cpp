// The base class's writing, reading, emptiness and copying, on the small test catalogue.
#include <gtest/gtest.h>

#include <functional>

#include "fiscal/xsdtclasses/xsdt.h"
#include "tests/fiscal/xsdtclasses/test_catalogue.h"

namespace {

using fiscal::xsdt;
using test_sdt::TempFile;

// What toXml puts before the root element; lines end in CR LF.
constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Gives each test the small catalogue and a new Doc. Members are built in the order they are
// declared, so the catalogue has to stay above doc, whose class is looked up in it; on destruction
// doc goes first.
class BaseClass : public testing::Test {
 protected:
  test_sdt::TestCatalogue catalogue;
  std::unique_ptr<xsdt> doc = xsdt::create("doc");  // letter case does not count

  // An item for the lines collection. With the default empty note, only Qty is written for it.
  std::unique_ptr<xsdt> line(double qty, const char* note = "") {
    auto item = xsdt::create("Line");
    item->set("qty", qty);
    item->set("note", note);
    return item;
  }
};

// Price and Code are the required elements here, so toXml writes them with a zero and an empty
// text, and the version attribute appears even when empty. The other members leave no trace. None
// of this makes the object count as filled: esNulo still answers true.
TEST_F(BaseClass, AFreshObjectWritesItsRequiredElementsAndVersion) {
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->toXml(), std::string(kHead) +
                              "<Doc version=\"\" xmlns=\"urn:test\">\r\n"
                              "\t<Price>0</Price>\r\n"
                              "\t<Code></Code>\r\n"
                              "</Doc>");
  // toString: no declaration, no namespace, an empty text is not written however required.
  EXPECT_EQ(doc->toString(), "<Doc version=\"\">\r\n\t<Price>0</Price>\r\n</Doc>\r\n");
  EXPECT_TRUE(doc->esNulo());
  EXPECT_EQ(xsdt::create("NoSuchClass"), nullptr);
}

// One writing case: fill changes a new Doc, then each string in present must occur in the toXml
// text and no string in absent may.
struct WriteCase {
  const char* name;
  std::function<void(xsdt&)> fill;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

// The expected strings include tabs and line ends on purpose: scalar elements of the document get
// one tab, while member objects and collection items start at the margin whatever their depth.
// Numbers are cleaned on the way out, so 0.1 + 0.2, which as a double is slightly above 0.3, must
// appear as 0.3, and 1e21 is spelled out in digits.
TEST_F(BaseClass, WritesEachKindOfMemberByItsRow) {
  const WriteCase cases[] = {
      {"version", [](xsdt& d) { d.set("version", "1.31"); }, {"<Doc version=\"1.31\" xmlns"}, {}},
      {"signature never written", [](xsdt& d) { d.set("signature", "sig"); }, {}, {"Signature", "sig"}},
      {"member taking part in nothing", [](xsdt& d) { d.set("hidden", "h"); }, {}, {"h<", ">h"}},
      {"blanks are empty", [](xsdt& d) { d.set("name", "   "); }, {}, {"<Name>"}},
      {"optional zero omitted", [](xsdt& d) { d.set("amount", 0.0); }, {}, {"<Amount>"}},
      {"arithmetic noise", [](xsdt& d) { d.set("amount", 0.1 + 0.2); }, {"\t<Amount>0.3</Amount>\r\n"}, {}},
      {"no exponent", [](xsdt& d) { d.set("amount", 1e21); }, {"<Amount>1000000000000000000000</Amount>"}, {}},
      {"no trailing zeros", [](xsdt& d) { d.set("amount", -2.50); }, {"<Amount>-2.5</Amount>"}, {}},
      {"small", [](xsdt& d) { d.set("amount", 0.0001); }, {"<Amount>0.0001</Amount>"}, {}},
      {"escaped", [](xsdt& d) { d.set("name", "A&B <c>"); }, {"<Name>A&amp;B &lt;c&gt;</Name>"}, {}},
      {"date",
       [](xsdt& d) {
         // The member takes the kind of the value last set, so the same "when" serves for the
         // date, date-time and logical cases.
         d.set("when", values::Date{2026, 12, 26});
       },
       {"\t<When>2026-12-26</When>\r\n"},
       {}},
      {"empty date", [](xsdt& d) { d.set("when", values::Date{}); }, {}, {"<When>"}},
      {"date-time",
       [](xsdt& d) {
         // Hour, minute and second are padded to two digits, and no zone offset is added.
         d.set("when", values::DateTime{{2026, 1, 2}, 9, 5, 3});
       },
       {"<When>2026-01-02T09:05:03</When>"},
       {}},
      {"logical", [](xsdt& d) { d.set("when", fiscal::Scalar(true)); }, {}, {"<When>"}},
      {"member object renamed by its holder",
       [](xsdt& d) { d.object("head")->set("code", "A1"); },
       {"\t<Code></Code>\r\n<Head>\r\n\t<Code>A1</Code>\r\n</Head>\r\n</Doc>"},
       {"HeadOwn"}},
      {"plain run of items",
       [](xsdt& d) {
         // The first item has no note, so its Note is left out; the second has no quantity, but
         // Qty is required and comes out as 0. Both bear the name Line from the holder's row and
         // not the class's own LineOwn.
         auto a = xsdt::create("Line");
         a->set("qty", 2.0);
         d.collection("lines")->add(std::move(a));
         auto b = xsdt::create("Line");
         b->set("note", "n");
         d.collection("lines")->add(std::move(b));
       },
       {"<Line>\r\n\t<Qty>2</Qty>\r\n</Line>\r\n<Line>\r\n\t<Qty>0</Qty>\r\n\t<Note>n</Note>\r\n</Line>\r\n"},
       {"LineOwn", "<Lines>"}},
      {"wrapped plain values",
       [](xsdt& d) {
         // Here the row has a wrapper name besides the item name, so Tags encloses the items. The
         // wrapper is indented by a tab, its items are not.
         d.collection("tags")->add(fiscal::Scalar(std::string("a")));
         d.collection("tags")->add(fiscal::Scalar(std::string("b")));
       },
       {"\t<Tags>\r\n<Tag>a</Tag>\r\n<Tag>b</Tag>\r\n\t</Tags>\r\n"},
       {}},
      {"wrapped objects",
       [](xsdt& d) {
         // The item class is the same Line as above, but this holder's row names the element Note.
         // Its own text member is also written as Note, so the two nest.
         auto a = xsdt::create("Line");
         a->set("note", "x");
         d.collection("notes")->add(std::move(a));
       },
       {"\t<Notes>\r\n<Note>\r\n\t<Qty>0</Qty>\r\n\t<Note>x</Note>\r\n</Note>\r\n\t</Notes>\r\n"},
       {}},
  };
  for (const auto& c : cases) {
    auto object = xsdt::create("Doc");
    c.fill(*object);
    std::string text = object->toXml();
    for (const auto& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << c.name << "\n" << text;
    for (const auto& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << c.name << "\n" << text;
    // toXml ends right at the closing tag, unlike toString, which adds a line end after it.
    EXPECT_EQ(text.substr(text.size() - 6), "</Doc>") << c.name;
  }
}

// XML 1.0 does not allow the control character 01, and a lone E9 byte is not valid UTF-8. In both
// cases toXml returns an empty string instead of a damaged document, and shows one line that gives
// the path of the member, such as head.code.
TEST_F(BaseClass, ATextXmlCannotCarryGivesNoDocumentAndNamesTheMember) {
  test_sdt::ShownLines shown;
  for (const char* bad : {"a\x01z", "caf\xe9"}) {
    doc->object("head")->set("code", bad);
    EXPECT_EQ(doc->toXml(), "") << bad;
  }
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_NE(shown.lines[0].find("head.code"), std::string::npos) << shown.lines[0];
}

// One reading case: body becomes the content of a Doc element, and check looks at the object after
// reading.
struct ReadCase {
  const char* name;
  std::string body;  // the children of the document element
  std::function<void(const xsdt&)> check;
};

// Each object starts with a name, an amount and a date, so a member that was left alone can be
// told from one that was read as empty. The cases pin down that difference: <Amount/> keeps the 7,
// "abc" turns it into 0, an empty Name does not erase an earlier one, but an empty When does clear
// the date.
TEST_F(BaseClass, ReadsChildrenIntoTheMembersTheirNamesMatch) {
  const ReadCase cases[] = {
      {"namespaced child", "<p:Name xmlns:p=\"urn:test\">N</p:Name>",
       [](const xsdt& d) { EXPECT_EQ(d.text("name"), "N"); }},
      {"letter case counts", "<name>N</name>", [](const xsdt& d) { EXPECT_EQ(d.text("name"), "old"); }},
      {"later child wins", "<Name>A</Name><Name>B</Name>", [](const xsdt& d) { EXPECT_EQ(d.text("name"), "B"); }},
      {"unless it is empty", "<Name>A</Name><Name></Name>", [](const xsdt& d) { EXPECT_EQ(d.text("name"), "A"); }},
      {"number", "<Amount>12.50</Amount>", [](const xsdt& d) { EXPECT_EQ(d.number("amount"), 12.5); }},
      {"no number", "<Amount>abc</Amount>", [](const xsdt& d) { EXPECT_EQ(d.number("amount"), 0); }},
      {"empty number keeps its value", "<Amount/>", [](const xsdt& d) { EXPECT_EQ(d.number("amount"), 7); }},
      {"empty child into a date", "<When></When>",
       [](const xsdt& d) { EXPECT_EQ(std::get<values::Date>(*d.scalar("when")), values::Date{}); }},
      {"member object", "<Head><Code>H</Code></Head>",
       [](const xsdt& d) { EXPECT_EQ(d.object("head")->text("code"), "H"); }},
      {"plain run", "<Line><Qty>1</Qty></Line><Other/><Line><Qty>2</Qty></Line>",
       [](const xsdt& d) {
         // The unknown element between the two lines is skipped without ending the run. Positions
         // count from 1, and each item that is read takes the element's name as its _xmlname.
         ASSERT_EQ(d.collection("lines")->count(), 2);
         EXPECT_EQ(d.collection("lines")->object(2)->number("qty"), 2);
         EXPECT_EQ(d.collection("lines")->object(2)->_xmlname, "Line");
       }},
      {"wrapped items read inside the wrapper",
       "<Tags><Tag>a</Tag><Tag>b</Tag></Tags><Notes><Note><Qty>3</Qty></Note></Notes>",
       [](const xsdt& d) {
         // Two std::get calls are needed: Item gives a variant of hole, plain value or object, and
         // the plain value is itself a variant.
         ASSERT_EQ(d.collection("tags")->count(), 2);
         EXPECT_EQ(std::get<std::string>(std::get<fiscal::Scalar>(d.collection("tags")->Item(2))), "b");
         ASSERT_EQ(d.collection("notes")->count(), 1);
         EXPECT_EQ(d.collection("notes")->object(1)->number("qty"), 3);
       }},
      {"version read when there are children", "<Name>x</Name>",
       [](const xsdt& d) { EXPECT_EQ(d.text("version"), "9"); }},
  };
  for (const auto& c : cases) {
    auto object = xsdt::create("Doc");
    object->set("name", "old");
    object->set("amount", 7.0);
    object->set("when", values::Date{2020, 1, 1});
    TempFile file("<Doc xmlns=\"urn:test\" version=\"9\">" + c.body + "</Doc>");
    EXPECT_EQ(object->FromXml(file.path), fiscal::ReadResult::read) << c.name;
    // Failures inside the check lambdas do not know which case is running; the trace adds its name
    // to them.
    SCOPED_TRACE(c.name);
    c.check(*object);
  }
}

// A zone offset is dropped without shifting the time, so 10:11:12-03:00 stays 10:11:12, and absent
// seconds become 0. A day that does not exist, such as 30 February, and a blank slashed date both
// give the empty value instead of an error.
TEST_F(BaseClass, ReadsDatesInTheSchemasAndTheSlashedForms) {
  const std::pair<const char*, values::DateTime> cases[] = {
      {"2026-12-26", {{2026, 12, 26}}},
      {"2026/12/26", {{2026, 12, 26}}},
      {"2026-12-26T10:11:12", {{2026, 12, 26}, 10, 11, 12}},
      {"2026/12/26 10:11", {{2026, 12, 26}, 10, 11, 0}},
      {"2026-12-26T10:11:12-03:00", {{2026, 12, 26}, 10, 11, 12}},
      {"2026-02-30", {}},
      {"    /  /  ", {}},
  };
  for (const auto& [text, expected] : cases) {
    auto object = xsdt::create("Doc");
    // Setting a date-time first fixes the kind the reader converts to. Had the member changed
    // kind, the std::get below would throw.
    object->set("when", values::DateTime{{2000, 1, 1}});
    TempFile file(std::string("<Doc><When>") + text + "</When></Doc>");
    object->FromXml(file.path);
    EXPECT_EQ(std::get<values::DateTime>(*object->scalar("when")), expected) << text;
  }
}

// Three failures and two outcomes: a missing file gives no_file, a file that does not parse gives
// not_read. Only the latter shows a line, hence two lines for three calls.
TEST_F(BaseClass, AFileThatIsMissingOrDoesNotParseLeavesTheObjectAsItWas) {
  test_sdt::ShownLines shown;
  doc->set("name", "kept");
  EXPECT_EQ(doc->FromXml("/nonexistent/doc.xml"), fiscal::ReadResult::no_file);
  // The Name element is complete and only the root is left open, so a reader that stored values
  // while parsing would have replaced "kept".
  TempFile broken("<Doc><Name>changed</Name>");
  EXPECT_EQ(doc->FromXml(broken.path), fiscal::ReadResult::not_read);
  TempFile not_xml("this is no XML");
  EXPECT_EQ(doc->FromXml(not_xml.path), fiscal::ReadResult::not_read);
  EXPECT_EQ(doc->text("name"), "kept");
  EXPECT_EQ(shown.lines.size(), 2u);
}

// The root's name serves as a warning only. The children are still matched by their own names and
// the result is read, so a caller that needs the right document type cannot rely on the result
// alone.
TEST_F(BaseClass, ARootOfAnotherNameIsReportedAndStillRead) {
  test_sdt::ShownLines shown;
  TempFile file("<Other><Name>N</Name></Other>");
  EXPECT_EQ(doc->FromXml(file.path), fiscal::ReadResult::read);
  EXPECT_EQ(doc->text("name"), "N");
  ASSERT_EQ(shown.lines.size(), 1u);
  EXPECT_NE(shown.lines[0].find("Other"), std::string::npos);
}

// The comparison is between two written texts, so it covers what toXml writes: escaping, UTF-8
// letters, decimals, a member object and both plain and wrapped collections. A member that is not
// written could be lost without this test noticing.
TEST_F(BaseClass, WhatIsWrittenReadsBackToTheSameDocument) {
  doc->set("version", "1.0");
  doc->set("name", "Ñandú & co");
  doc->set("amount", 1234.56);
  doc->object("head")->set("code", "H1");
  doc->collection("lines")->add(line(1, "one"));
  doc->collection("lines")->add(line(2));
  doc->collection("tags")->add(fiscal::Scalar(std::string("t")));
  TempFile file(doc->toXml());
  auto back = xsdt::create("Doc");
  ASSERT_EQ(back->FromXml(file.path), fiscal::ReadResult::read);
  EXPECT_EQ(back->toXml(), doc->toXml());
}

TEST_F(BaseClass, ClearEmptiesEveryMemberAndKeepsItsKind) {
  doc->set("name", "n");
  doc->set("amount", 3.0);
  doc->set("when", values::Date{2026, 1, 1});
  doc->object("head")->set("code", "c");
  doc->collection("lines")->add(line(1));
  EXPECT_FALSE(doc->esNulo());
  doc->Clear();
  EXPECT_TRUE(doc->esNulo());
  EXPECT_EQ(doc->collection("lines")->count(), 0);
  // std::get would throw if Clear had replaced the date by an empty text or number; the member has
  // to stay a date for later reading.
  EXPECT_EQ(std::get<values::Date>(*doc->scalar("when")), values::Date{});
}

// Each case fills just one member, so a kind that esNulo overlooks fails by name.
TEST_F(BaseClass, EmptinessLooksAtEveryMemberThatIsWritten) {
  const std::pair<const char*, std::function<void(xsdt&)>> cases[] = {
      {"text", [](xsdt& d) { d.set("name", "x"); }},
      {"version", [](xsdt& d) { d.set("version", "1"); }},
      {"number", [](xsdt& d) { d.set("price", 1.0); }},
      {"member object", [](xsdt& d) { d.object("head")->set("code", "c"); }},
      {"collection with only holes",
       [](xsdt& d) {
         // Of the two lines added, the first is removed and the second stays with nothing set in
         // it. The document still counts as filled, because the collection has slots, even though
         // no item carries a value.
         d.collection("lines")->add(xsdt::create("Line"));
         d.collection("lines")->add(xsdt::create("Line"));
         d.collection("lines")->remove(1);
       }},
  };
  for (const auto& [name, fill] : cases) {
    auto object = xsdt::create("Doc");
    fill(*object);
    EXPECT_FALSE(object->esNulo()) << name;
  }
  // A member that takes no part in writing does not take part in emptiness either.
  doc->set("hidden", "not written, not counted");
  EXPECT_TRUE(doc->esNulo());
}

TEST_F(BaseClass, CloneCopiesDeeplyAndKeepsTheHolesAtTheEnd) {
  doc->set("name", "n");
  doc->object("head")->set("code", "c");
  for (double q : {1, 2, 3}) doc->collection("lines")->add(line(q));
  doc->collection("lines")->remove(2);
  doc->collection("tags")->add(fiscal::Scalar(std::string("t1")));
  doc->collection("tags")->add(fiscal::Scalar(std::string("t2")));
  doc->collection("tags")->remove(1);

  auto copy = doc->clone();
  // The original is changed after cloning; a copy that shared its member object or its items would
  // show the new values below.
  doc->object("head")->set("code", "changed");
  doc->collection("lines")->object(1)->set("qty", 9.0);

  EXPECT_EQ(copy->text("name"), "n");
  EXPECT_EQ(copy->object("head")->text("code"), "c");
  const fiscal::sdtCollection& lines = *copy->collection("lines");
  ASSERT_EQ(lines.count(), 3);
  EXPECT_EQ(lines.object(1)->number("qty"), 1);
  EXPECT_EQ(lines.object(2)->number("qty"), 3);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(lines.Item(3)));
  // Plain values keep their slots.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(copy->collection("tags")->Item(1)));
  EXPECT_EQ(copy->collection("tags")->count(), 2);
  // New gives an empty object even when it is called on a filled one.
  EXPECT_TRUE(doc->New()->esNulo());
}

// Each case adds one bad row to rows that are otherwise accepted, and the constructor must throw.
// The test searches the message for the fault instead of comparing it whole, as the message may
// list other faults as well.
TEST(Catalogue, AFaultyCatalogueIsRefusedWithEveryFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"D1\tnosuch\tX\t0\t-\t-\t0\n", "no such member"},
      {"ZZ\tcode\tCode\t0\t-\t-\t0\n", "no class has this id"},
      {"H1\tcode\t\t0\t-\t-\t0\n", "empty field"},
      {"D1\tlines\tLine\t1\tLine\tNoClass\t0\n", "unknown item class"},
      {"D1\tname\tName\t1\tX\t-\t0\n", "collection flag"},
  };
  std::string rows = test_sdt::kRows;
  for (const auto& [row, fault] : cases) {
    try {
      fiscal::xObjIndex index(test_sdt::kClasses, rows + row);
      // Reached only when the constructor did not throw, so a catalogue wrongly accepted is
      // reported with its row.
      ADD_FAILURE() << "accepted " << row;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
    }
  }
  // D1 is already the id of a class in the test catalogue. Rows refer to classes by id, so a
  // second use would make them ambiguous.
  EXPECT_THROW(fiscal::xObjIndex(std::string(test_sdt::kClasses) + "class\tX\tX\t-\tD1\n", rows),
               std::invalid_argument);  // an id used twice
  // A class with an object member of its own class would nest without end, so it is refused. The
  // added row describes that member.
  EXPECT_THROW(fiscal::xObjIndex(std::string(test_sdt::kClasses) + "class\tSelf\tS\t-\tS1\n\tme\tobject\tSelf\n",
                                 rows + "S1\tme\tMe\t0\t-\t-\t0\n"),
               std::invalid_argument);  // a class that holds itself
}

}  // namespace
