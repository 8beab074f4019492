// The JSON that show writes, read back as apply reads it: both go by one
// table of keys, so every key show writes is one apply takes, and what it
// reads back are the settings show saw.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Document.h"
#include "tests/support/HeaderBytes.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

struct Written {
  std::string name;
  std::string bytes;  // none: no such file
};

// Headers whose settings differ in every tick and list, codes without an
// entry among them, and a file that cannot be read.
std::vector<Written> files() {
  std::vector<Written> written;
  for (std::uint32_t seed = 1; seed <= 8; ++seed)
    written.push_back({"random" + std::to_string(seed) + ".hdr", randomBytes(616, seed)});
  written.push_back({"edited.hdr", withFields(randomBytes(616, 9), kEditedFields)});
  written.push_back({"everything.hdr", withFields(randomBytes(616, 10), {0xFFFFFFFF, 0xFFFFFFFF, 40, 7, 0xFFFF})});
  written.push_back({"nothing.hdr", withFields(randomBytes(616, 11), {})});
  written.push_back({"short.hdr", randomBytes(20, 12)});
#ifndef _WIN32
  written.push_back({"not utf-8 \xff.hdr", randomBytes(616, 13)});  // written with "fileBytes"
#endif
  written.push_back({"missing.hdr", {}});  // written with "error"
  return written;
}

TEST(DocumentKeys, WhatShowWritesApplyReadsBack) {
  TempFolder folder;
  ShowCommand show;
  show.format = ShowFormat::Json;
  const std::vector<Written> written = files();
  for (const Written& file : written) {
    if (!file.bytes.empty()) writeBytes(folder / file.name, file.bytes);
    show.files.push_back(utf8(folder / file.name));
  }
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runShow(show, out, errors), kSomeFileFailed);  // the missing file

  const Document document = readDocument(out.str());
  EXPECT_EQ(document.errors, std::vector<std::string>{});
  ASSERT_EQ(document.files.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i].name);
    EXPECT_EQ(document.files[i].path, show.files[i]);
    const Edits expected = written[i].bytes.empty() ? Edits{} : editsShowing(decodeHeader(fieldsOf(written[i].bytes)));
    EXPECT_EQ(document.files[i].edits.ticks, expected.ticks);
    EXPECT_EQ(document.files[i].edits.selections, expected.selections);
  }
}

// readDocument reads plain JSON with a reader of its own, faster than
// nlohmann's parser, and gives up on anything else: what either reads, with
// its faults, is what that parser alone reads.
TEST(Document, ReadAsByTheFullParser) {
  std::string unknownKeys = R"([{"file": "a.hdr")";
  for (int i = 1; i <= 101; ++i) unknownKeys += R"(, "key)" + std::to_string(i) + R"(": 0)";
  const std::string texts[] = {
      // plain
      R"([{"file":"a.hdr","size":616,"spells":["Blast","Fire Storm"],"buildings":[],"mapTexture":"C",)"
      R"("fields":{"spells":260,"more":[true,false,null]},"saving":{"changesFields":true}},)"
      "\n {\"fileBytes\" : \"Yi5oZHI=\" ,\t\"switches\":\r\n[\"God Mode\"]}\n]\n",
      R"([{"file":"a.hdr","spells":["Blast","Meteor",7,"Hut"],"buildings":"Hut","mapTexture":"!","objectBank":null,)"
      R"("colour":true,"size":12,"switches":[],"switches":["God Mode"]}, 7, "a", null, [], {"spells":[]}])",
      R"([{"file":"a.hdr","fields":{"a":{"b":{}}}}])",
      R"([{"file":"a.hdr","switches":[["God Mode",[[]]]]}])",
      unknownKeys + "}]",
      R"({"file":"a.hdr"})",
      "7",
      "[]",
      // the plain reader gives up
      R"([{"file":"a.hdr"},])",
      R"([{"file":"a.hdr"}] x)",
      R"([{"file":"a.hdr"}][])",
      R"([{"file":"a.hdr","size":01}])",
      R"([{"file":"a.hdr","size":1.5e3}])",
      R"([{"file":"a.hdr","size":-1}])",
      R"([{"file":"a.hdr","size":12345678901234567890123}])",
      R"([{"file":"a.hdr","colour":tru}])",
      R"([{"file" "a.hdr"}])",
      R"([{"file":"a\u0041.hdr"}])",
      "[{\"file\":\"\xC3\xA9.hdr\"}]",
      "[{\"file\":\"a.hdr\"}]\0x",
      "[{\"file\":\"a\x01.hdr\"}]",
      "\xEF\xBB\xBF[]",
      "[",
      "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Document read = readDocument(text);
    const Document fully = readDocumentFully(text);
    EXPECT_EQ(read.errors, fully.errors);
    ASSERT_EQ(read.files.size(), fully.files.size());
    for (std::size_t i = 0; i < read.files.size(); ++i) {
      EXPECT_EQ(read.files[i].path, fully.files[i].path);
      EXPECT_EQ(read.files[i].edits.ticks, fully.files[i].edits.ticks);
      EXPECT_EQ(read.files[i].edits.selections, fully.files[i].edits.selections);
    }
  }
  // The first is read whole, the second with a fault of each kind.
  EXPECT_EQ(readDocument(texts[0]).files.size(), 2u);
  EXPECT_EQ(readDocument(texts[1]).errors.size(), 13u);
}

}  // namespace
