// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/rr_parser.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace kav::rr {
namespace {

// Each request kind turns an id into a query path and names the closing bytes that mark a complete
// reply. Two of the markers stop before the final '>', so the test compares the exact bytes that
// end_marker returns rather than a whole tag.
TEST(rr_parser, request_paths_and_end_markers) {
  struct row {
    request_kind kind;
    const char* path;
    const char* marker;
  };
  // The same id "7" is used for every kind, so each path differs only in its query key.
  const row rows[] = {
      {request_kind::states, "/apps/xml1.1/?sl=7", "</state_result>"},
      {request_kind::counties, "/apps/xml1.1/?cl=7", "</county_result>"},
      {request_kind::state_agencies, "/apps/xml1.1/?stid=7", "</state_agency_result"},
      {request_kind::county, "/apps/xml1.1/?ctid=7", "</county_trs_result>"},
      {request_kind::agency, "/apps/xml1.1/?aid=7", "</agency_conv_cat_result"},
      {request_kind::frequencies, "/apps/xml1.1/?scid=7", "</scid_result>"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(request_path(r.kind, QStringLiteral("7")), QLatin1String(r.path));
    EXPECT_EQ(end_marker(r.kind), QByteArray(r.marker));
  }
}

// Each row shows one rule of normalise. A CRLF between plain text becomes LF, while an LF between
// tags becomes CRLF. Entities are decoded, with "&quot;" turned into a single quote, and
// "&amp;quot;" also ends as a single quote. Commas become semicolons, and a line break is put
// before "<bandplan". A newline right after a closing attribute quote is dropped. Control bytes,
// tab included, are removed, and so is every byte from 0x80 up, so "café" loses both bytes of the
// é. A NUL byte is kept.
TEST(rr_parser, normalisation) {
  struct row {
    QByteArray in, out;
  };
  const row rows[] = {
      {"a\r\nb", "a\nb"},
      {"<x>\n<y>", "<x>\r\n<y>"},
      {"<x>\r\n", "<x>\r\n"},
      {"A &amp; B", "A & B"},
      {"say &quot;hi&quot;", "say 'hi'"},
      {"&amp;quot;", "'"},
      {"1,2,3", "1;2;3"},
      {"<a/><bandplan x>", "<a/>\r\n<bandplan x>"},
      {"name=\"x\"\nnext", "name=\"x\"next"},
      {QByteArray("a\x01\x09\x0b\x0c\x0e\x1f"
                  "b",
                  8),
       "ab"},
      {"caf\xc3\xa9 \x80\xff!", "caf !"},
      {QByteArray("keep\0nul", 8), QByteArray("keep\0nul", 8)},
  };
  // The input is streamed with the failure, so a failing row can be told apart from the others.
  for (const auto& r : rows) EXPECT_EQ(normalise(r.in), r.out) << r.in.toStdString();
}

// attribute gives an empty string when the name is absent, when the value's quote is never closed,
// or when nothing follows "=". id_number keeps only the leading digits, so "77x1" gives "77" and
// "x1" gives empty. leading_value skips leading blanks, reads the number in front and gives 0 when
// there is none.
TEST(rr_parser, attributes_and_ids) {
  EXPECT_EQ(attribute(R"(<county ctid="12" name="Lake Co")", "name"), QStringLiteral("Lake Co"));
  EXPECT_EQ(attribute(R"(<county ctid="12")", "name"), QString());
  EXPECT_EQ(attribute(R"(<county name="Lake)", "name"), QString());
  EXPECT_EQ(attribute(R"(<county name=)", "name"), QString());
  EXPECT_EQ(id_number(QStringLiteral("12345")), QStringLiteral("12345"));
  EXPECT_EQ(id_number(QStringLiteral("77x1")), QStringLiteral("77"));
  EXPECT_EQ(id_number(QStringLiteral("x1")), QString());
  EXPECT_DOUBLE_EQ(leading_value(QStringLiteral(" 460.125 MHz")), 460.125);
  EXPECT_DOUBLE_EQ(leading_value(QStringLiteral("0.0000")), 0.0);
  EXPECT_DOUBLE_EQ(leading_value(QStringLiteral("n/a")), 0.0);
}

// States come back in reply order, with label() formed as "code / name" and entities in the name
// already decoded.
TEST(rr_parser, states_in_reply_order) {
  const QByteArray reply =
      "<?xml version=\"1.0\"?>\n<state_result>\n"
      "<state stid=\"1\" state_code=\"AL\" name=\"Alabama\"/>\n"
      "<state stid=\"12\" state_code=\"FL\" name=\"Florida &amp; Keys\"/>\n"
      "</state_result>\n";
  const auto r = parse_states(reply);
  ASSERT_TRUE(r.ok()) << r.message().toStdString();
  ASSERT_EQ(r.value.size(), 2u);
  EXPECT_EQ(r.value[0].label(), QStringLiteral("AL / Alabama"));
  EXPECT_EQ(r.value[1].stid, QStringLiteral("12"));
  EXPECT_EQ(r.value[1].name, QStringLiteral("Florida & Keys"));
}

// 250 state elements are sent but only 199 come back, so the reader stops counting at that limit.
TEST(rr_parser, only_the_first_199_state_elements_are_read) {
  QByteArray reply = "<state_result>";
  for (int i = 1; i <= 250; ++i) reply += "<state stid=\"" + QByteArray::number(i) + "\" name=\"S\"/>";
  reply += "</state_result>";
  EXPECT_EQ(parse_states(reply).value.size(), 199u);
}

// The comma in "Lake, North" is read back as a semicolon because normalise runs first, and a
// six-digit ctid is kept whole.
TEST(rr_parser, counties_and_statewide_agencies) {
  const auto c = parse_counties(
      "<county_result><county ctid=\"123456\" name=\"Lake, North\"/><county ctid=\"9\" "
      "name=\"Polk\"/></county_result>");
  ASSERT_TRUE(c.ok());
  ASSERT_EQ(c.value.size(), 2u);
  EXPECT_EQ(c.value[0].ctid, QStringLiteral("123456"));
  EXPECT_EQ(c.value[0].name, QStringLiteral("Lake; North"));
  const auto a =
      parse_state_agencies("<state_agency_result><agency aid=\"55\" name=\"State Police\"/></state_agency_result>");
  ASSERT_TRUE(a.ok());
  ASSERT_EQ(a.value.size(), 1u);
  EXPECT_EQ(a.value[0].aid, QStringLiteral("55"));
  EXPECT_EQ(a.value[0].name, QStringLiteral("State Police"));
}

// Subcategories from all categories are flattened in reply order, and each label is
// "subcategory/category". Agency elements go to their own list, and the trs element lands in
// neither list, so the counts are 3 and 1.
TEST(rr_parser, county_content_keeps_categories_with_their_subcategories) {
  const QByteArray reply =
      "<county_trs_result>\n"
      "<cat cid=\"1\" name=\"Law\">\n<subcat scid=\"11\" name=\"Sheriff\"/>\n<subcat scid=\"12\" name=\"City PD\"/>\n"
      "</cat>\n<cat cid=\"2\" name=\"Fire\">\n<subcat scid=\"21\" name=\"Dispatch\"/>\n</cat>\n"
      "<agency aid=\"77\" name=\"Airport\"/>\n<trs sid=\"5\" name=\"Trunk\"/>\n"
      "</county_trs_result>\n";
  const auto r = parse_county(reply);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value.subcategories.size(), 3u);
  EXPECT_EQ(r.value.subcategories[1].label(), QStringLiteral("City PD/Law"));
  EXPECT_EQ(r.value.subcategories[1].scid, QStringLiteral("12"));
  EXPECT_EQ(r.value.subcategories[2].label(), QStringLiteral("Dispatch/Fire"));
  ASSERT_EQ(r.value.agencies.size(), 1u);
  EXPECT_EQ(r.value.agencies[0].name, QStringLiteral("Airport"));

  // An agency reply yields only the flattened subcategory list.
  const auto a = parse_agency(
      "<agency_conv_cat_result><cat cid=\"3\" name=\"Ops\"><subcat scid=\"31\" name=\"Tac\"/></cat>"
      "</agency_conv_cat_result>");
  ASSERT_TRUE(a.ok());
  ASSERT_EQ(a.value.size(), 1u);
  EXPECT_EQ(a.value[0].label(), QStringLiteral("Tac/Ops"));
}

// lines counts every freq element (4 here), while listed keeps only those whose freq_out reads
// above zero. The "0" row and the empty row are therefore counted but not listed. A newline inside
// desc does not split the element, and freq_out is kept as the text sent.
TEST(rr_parser, frequencies_count_every_line_and_list_those_above_zero) {
  const QByteArray reply =
      "<scid_result>\n"
      "<freq freq_out=\"155.4750\" desc=\"South County Fire Dispatch\" tone=\"PL 100.0\" fcc=\"KAB123\"/>\n"
      "<freq freq_out=\"0\" desc=\"Unknown\" tone=\"\" fcc=\"\"/>\n"
      "<freq freq_out=\"\" desc=\"Empty\"/>\n"
      "<freq freq_out=\"460.5\" desc=\"Long\n desc\" tone=\"CSQ\" fcc=\"\"/>\n"
      "</scid_result>\n";
  const auto r = parse_frequencies(reply);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value.lines, 4);
  ASSERT_EQ(r.value.listed.size(), 2u);
  EXPECT_EQ(r.value.listed[0].desc, QStringLiteral("South County Fire Dispatch"));
  EXPECT_EQ(r.value.listed[0].tone, QStringLiteral("PL 100.0"));
  EXPECT_EQ(r.value.listed[0].fcc, QStringLiteral("KAB123"));
  EXPECT_EQ(r.value.listed[1].freq_out, QStringLiteral("460.5"));
}

// Every damaged reply must fail with a message holding the given text, leave listed empty and
// return within two seconds. A reply that has the end marker can still fail: the last row is
// judged as a non-member reply.
TEST(rr_parser, damaged_replies_give_a_clear_error) {
  struct row {
    const char* what;
    QByteArray reply;
    QString error_contains;
  };
  // The 13 characters of the tag, each followed by a NUL, make 26 bytes; with the closing tag the
  // marker is present only in UTF-16 form.
  const QByteArray utf16 = QByteArray("<\0s\0c\0i\0d\0_\0r\0e\0s\0u\0l\0t\0>\0", 26);
  // One byte over max_reply_bytes is enough to be refused as too large.
  QByteArray huge(max_reply_bytes + 1, 'a');
  const row rows[] = {
      {"empty", "", QStringLiteral("\"</scid_result>\" is missing")},
      {"cut off", "<scid_result><freq freq_out=\"1\" desc=\"x", QStringLiteral("incomplete")},
      {"other reply", "<state_result></state_result>", QStringLiteral("incomplete")},
      {"utf-16", utf16 + QByteArray("<\0/\0s\0c\0i\0d\0_\0r\0e\0s\0u\0l\0t\0>\0", 28), QStringLiteral("encoding")},
      {"too large", huge, QStringLiteral("too large")},
      {"refused", "<html>Authorization Required</html>", refused_message},
      {"not a member", "<html>Access Denied</html></scid_result>", not_member_message},
  };
  for (const auto& r : rows) {
    QElapsedTimer clock;
    clock.start();
    const auto p = parse_frequencies(r.reply);
    EXPECT_FALSE(p.ok()) << r.what;
    EXPECT_TRUE(p.message().contains(r.error_contains)) << r.what << ": " << p.message().toStdString();
    EXPECT_TRUE(p.value.listed.empty()) << r.what;
    EXPECT_LT(clock.elapsed(), 2000) << r.what;
  }
}

TEST(rr_parser, any_bytes_are_read_without_harm) {
  // A fixed seed makes every round repeat exactly, so a failure can be reproduced.
  QRandomGenerator random(230);
  const QByteArray pieces[] = {"<freq ",
                               "freq_out=\"",
                               "\"",
                               ">",
                               "\n",
                               "<subcat scid=",
                               "cat cid=",
                               "name=\"",
                               "</scid_result>",
                               "</county_trs_result>",
                               "</state_result>",
                               "state stid",
                               QByteArray(1, '\0'),
                               "\xff",
                               "&amp;",
                               "/><bandplan",
                               ","};
  for (int round = 0; round < 2000; ++round) {
    QByteArray reply;
    // Between 0 and 39 pieces are joined, so an empty reply is among the inputs.
    const int n = random.bounded(40);
    for (int i = 0; i < n; ++i) reply += pieces[random.bounded(int(std::size(pieces)))];
    // These only must not crash; the frequency reply below is checked in full.
    (void)parse_states(reply);
    (void)parse_counties(reply);
    (void)parse_state_agencies(reply);
    (void)parse_agency(reply);
    (void)parse_county(reply);
    const auto f = parse_frequencies(reply);
    // listed is a subset of the counted lines and can never outnumber them.
    EXPECT_LE(int(f.value.listed.size()), f.value.lines);
    // The frequency parse succeeds exactly when the end marker is present and no NUL byte is;
    // stray 0xff bytes, entities and other replies' markers do not decide it.
    EXPECT_EQ(f.ok(), reply.contains("</scid_result>") && !reply.contains('\0')) << reply.toStdString();
  }
}

// countries() returns nine entries in a fixed order, and the test pins the name and code at both
// ends and at index 7.
TEST(rr_parser, countries_in_list_order) {
  const auto& list = countries();
  ASSERT_EQ(list.size(), 9u);
  EXPECT_STREQ(list[0].name, "USA");
  EXPECT_EQ(list[0].code, 1);
  EXPECT_STREQ(list[7].name, "The Netherlands");
  EXPECT_EQ(list[7].code, 159);
  EXPECT_EQ(list[8].code, 223);
}

}  // namespace
}  // namespace kav::rr
