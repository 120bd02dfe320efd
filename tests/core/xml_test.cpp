/*
 * Drives the pull reader by hand: open a text, then call next until it returns false. A damaged
 * text is refused when opened, before an event is handed out.
 */
#include "engine/core/xml.h"

#include <gtest/gtest.h>

using eng::xml::Event;

TEST(XmlReader, YieldsTagsInDocumentOrder) {
  eng::xml::Reader r;
  ASSERT_TRUE(r.open_text(R"(<?xml version="1.0"?>
<items>
  <item id="1492" name="fire field">
    <attribute key="type" value="magicfield"/>
    <attribute key="field" value="fire">
      <attribute key="damage" value="20"/>
    </attribute>
  </item>
  <item fromid="1" toid="3"/>
</items>)"));
  std::vector<std::string> seen;
  Event e;
  while (r.next(e)) {
    // Each event becomes one short text: + or - for start and end, the key after a colon, * when
    // there are children. A self-closing tag yields both events, so its start has no * and its end
    // follows at once.
    std::string tag = (e.kind == Event::Kind::Start ? "+" : "-") + e.name;
    if (e.kind == Event::Kind::Start && e.has("key")) tag += ":" + e.attr("key");
    if (e.kind == Event::Kind::Start && e.has_children) tag += "*";
    seen.push_back(tag);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"+items*", "+item*", "+attribute:type", "-attribute",
                                             "+attribute:field*", "+attribute:damage", "-attribute",
                                             "-attribute", "-item", "+item", "-item", "-items"}));
}

TEST(XmlReader, DamagedOrMissingInputFails) {
  eng::xml::Reader r;
  EXPECT_FALSE(r.open_text("<items><item></items>"));
  EXPECT_FALSE(r.error().empty());
  EXPECT_FALSE(r.open_file("/nonexistent/items.xml"));
  Event e;
  EXPECT_FALSE(r.next(e));
}
