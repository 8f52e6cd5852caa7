// The JSON answer decoders: plain-record answers, the mail list and the object-mapper records.
// Decoding never throws; the error line goes to a silent sink.

#include <cstdint>
#include <span>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "sdk/decoding/qev_serializer.h"
#include "sdk/models/config_response.h"
#include "sdk/models/error_message.h"
#include "sdk/models/leaderboard.h"
#include "sdk/models/update_info.h"
#include "sdk/models/user_properties.h"
#include "sdk/resolvers/generated_resolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser runs once per process, so later inputs reuse the silent sink and the
  // registered resolvers.
  static const bool ready = [] {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    qev::RegisterSdkResolvers();
    return true;
  }();
  (void)ready;
  // An empty input has no selector byte, and size - 1 would wrap around.
  if (size == 0) return 0;
  static const qev::ResponseResolver resolver(std::make_shared<qev::QEVResponseResolver>());
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The first byte picks the decoder and the rest is its input: 9 gives 9 % 7 = 2, the mail list,
  // while 6 falls to the leaderboard.
  switch (data[0] % 7) {
    case 0: qev::QEVSerializer::Deserialize<qev::UpdateInfo>(bytes, resolver); break;
    case 1: qev::QEVSerializer::Deserialize<qev::ErrorMessage>(bytes, resolver); break;
    case 2: qev::QEVSerializer::Deserialize<std::vector<qev::MailBoxItem>>(bytes, resolver); break;
    case 3: qev::QEVSerializer::Deserialize<qev::LoginResponse>(bytes, resolver); break;
    case 4: {
      // A config that decodes is also written back, to exercise the writer; the text is dropped.
      if (auto config = engine::json::DeserializeObject<qev::ConfigResponse>(text)) engine::json::SerializeObject(*config);
      break;
    }
    case 5: engine::json::DeserializeObject<qev::UserProperties>(text); break;
    default: {
      auto raw = engine::json::DeserializeObject<qev::LeaderboardInfoRaw>(text);
      if (raw) {
        // Building the board from a decoded record may refuse it with invalid_argument, which is
        // an accepted outcome; another exception type would escape and end the run.
        try {
          qev::LeaderboardInfo info(*raw);
        } catch (const std::invalid_argument&) {
        }
      }
      break;
    }
  }
  return 0;
}
