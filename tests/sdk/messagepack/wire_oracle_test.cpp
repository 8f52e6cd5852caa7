// Our bytes checked by an independent MessagePack implementation (Debian's python3-msgpack).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/resolvers/generated_formatters.h"
#include "sdk/resolvers/generated_resolver.h"
#include "tests/sdk/wire_bytes.h"

namespace qev {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

class PythonOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSdkResolvers();
    if (access(kPython, X_OK) != 0 || RunCommand(std::string(kPython) + " -c 'import msgpack; print(1)' 2>/dev/null") != "1\n") {
      GTEST_SKIP() << "python3-msgpack is not installed for " << kPython;
    }
    path_ = std::filesystem::temp_directory_path() / ("qev_oracle_" + std::to_string(getpid()) + ".bin");
  }
  void TearDown() override {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove(path_, ec);
  }

  // Python decodes the bytes (strict: no trailing bytes, str must be UTF-8), prints the value as JSON and
  // whether re-encoding the value gives back the same bytes.
  std::string Decode(const test::Bytes& bytes) {
    {
      std::ofstream out(path_, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string script =
        "import msgpack, json, sys; b = open(sys.argv[1], 'rb').read(); v = msgpack.unpackb(b, raw=False); "
        "print(json.dumps(v, separators=(',', ':')) + (' same' if msgpack.packb(v, use_bin_type=True) == b else ' differs'))";
    return RunCommand(std::string(kPython) + " -c \"" + script + "\" " + path_.string() + " 2>&1");
  }

  std::filesystem::path path_;
};

TEST_F(PythonOracle, DecodesLoginRecords) {
  LoginInfo info;
  info.appId = "app";
  info.deviceId = "d";
  info.version = "1.0";
  info.os = 1;
  info.pkName = "com.x";
  info.processorCount = 8;
  info.systemMemorySize = 3712;
  EXPECT_EQ(Decode(MessagePackSerializer::Serialize(info)),
            R"(["app","d","1.0",1,"com.x","1.2.1.1","","","","","",8,3712] same)"
            "\n");

  LoginResponse response;
  response.accessToken = "tok";
  response.utcTime = 638400000000000000;
  response.userId = "u";
  response.logBatchSize = -40;
  response.allowTracking = true;
  EXPECT_EQ(Decode(MessagePackSerializer::Serialize(response)),
            "[\"tok\",638400000000000000,\"u\",-40,20,0,false,false,true] same\n");
}

TEST_F(PythonOracle, DecodesBatchesOfTenAndFifty) {
  for (int count : {10, 50}) {
    std::vector<EventItem> batch;
    std::string expected = "[";
    for (int i = 0; i < count; ++i) {
      EventItem event("ads_log");
      event.AddParameter(Parameter("n", i * 1000));
      event.AddParameter(Parameter("text", std::string(40, 'a') + "\xc3\xa9"));
      batch.push_back(event);
      if (i) expected += ",";
      expected += "[\"ads_log\",[[\"n\",\"" + std::to_string(i * 1000) + "\"],[\"text\",\"" + std::string(40, 'a') + "\\u00e9\"]]]";
    }
    expected += "] same\n";
    EXPECT_EQ(Decode(MessagePackSerializer::Serialize(batch)), expected) << count;
  }
}

TEST_F(PythonOracle, DecodesAbsentListsAsNil) {
  EXPECT_EQ(Decode(MessagePackSerializer::Serialize(std::vector<EventItem>{EventItem("e", std::nullopt)})), "[[\"e\",null]] same\n");
}

}  // namespace
}  // namespace qev
