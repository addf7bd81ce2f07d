// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "io/fcc_lookup.h"

using namespace kav;

// The address uses https and a fixed path, with the state and the frequency as given. The
// frequency is percent-encoded, so spaces become %20 and "&" becomes %26 and cannot start another
// parameter. An empty frequency yields an empty address.
TEST(fcc_lookup, address) {
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"AL", "154.43", "db_id=19&rows=0&state=AL&freq=154.43"},
      {"NY", " 460.025 ", "db_id=19&rows=0&state=NY&freq=%20460.025%20"},
      {"TX", "1&2", "db_id=19&rows=0&state=TX&freq=1%262"},
  };
  for (const auto& [state, frequency, query] : rows) {
    const QUrl url = fcc_lookup_url(state, frequency);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts");
    EXPECT_EQ(url.query(QUrl::FullyEncoded), QString::fromLatin1(query));
  }
  EXPECT_TRUE(fcc_lookup_url("AL", "").isEmpty());
}

// The list holds 56 codes from "AK" to "WY". fcc_state_position keeps stored indexes 0–55 and
// falls back to 1 for anything out of range, negative, empty or non-numeric; position 1 is "AL".
TEST(fcc_lookup, states) {
  ASSERT_EQ(fcc_states().size(), 56);
  EXPECT_EQ(fcc_states().front(), "AK");
  EXPECT_EQ(fcc_states().back(), "WY");
  const std::pair<const char*, int> rows[] = {{"1", 1}, {"0", 0}, {"55", 55}, {"56", 1}, {"-1", 1}, {"", 1}, {"x", 1}};
  for (const auto& [stored, position] : rows) EXPECT_EQ(fcc_state_position(stored), position) << stored;
  EXPECT_EQ(fcc_states()[fcc_state_position("1")], "AL");
}
