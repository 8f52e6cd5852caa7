#pragma once
// The client fixture plus what the SDK services' tests share: reading received events and recorded
// requests, and logged-in clients.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class ServicesTest : public ClientTest {
 protected:
  QEVCore* LoggedIn(backend::LoginSettings settings = {}) {
    standIn.core().SetLoginSettings(settings);
    QEVCore* c = MakeClient();
    EXPECT_TRUE(LogIn(c));
    return c;
  }
  // Waits until `count` events have reached the backend.
  bool Delivered(size_t count) {
    return StepUntil([&] {
      client->WaitForBackgroundSends();
      return DeliveredEvents() >= count;
    });
  }
  bool Received(const std::string& path, size_t count = 1) {
    return StepUntil([&] { return standIn.server().RequestCount(path) >= count; });
  }
  // Lets the network and the background senders finish what is under way.
  void Settle() {
    StepFor(0.2f);
    if (client) client->WaitForBackgroundSends();
  }
  // The events of that name that reached the backend.
  std::vector<backend::wire::Event> EventsNamed(const std::string& name) {
    std::vector<backend::wire::Event> out;
    for (auto& event : standIn.core().Events()) {
      if (event.name == name) out.push_back(event);
    }
    return out;
  }
  // The parameters after "utcTime" and "sdkVersion", which are checked on the way.
  static Pairs Tail(const backend::wire::Event& event) {
    EXPECT_GE(event.parameters.size(), 2u);
    if (event.parameters.size() < 2) return {};
    EXPECT_EQ(event.parameters[0].first, "utcTime");
    EXPECT_EQ(event.parameters[1], (std::pair<std::string, std::string>("sdkVersion", "1.2.1.1")));
    return Pairs(event.parameters.begin() + 2, event.parameters.end());
  }
};

}  // namespace qev::testing
