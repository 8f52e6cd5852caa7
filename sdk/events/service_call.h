#pragma once
// What the game-services APIs (mail box, ranking events, leaderboards) share: one token-bound request
// run on the client, the acknowledgement checks, and the small parsers of reward bands and player rows.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/base/request_info.h"
#include "sdk/core/qev_client.h"
#include "sdk/extension/json_helper.h"
#include "sdk/models/leaderboard.h"

namespace qev::detail {

// Starts `requestInfo` on the client with the token required. The routine belongs to the client: an
// answer that arrives after the client is gone is dropped with it.
template <class T>
void SendGameRequest(QEVClient& client, RequestInfo requestInfo, QEVClient::SuccessCallback<T> onAnswer,
                     QEVClient::ErrorCallback errorCallback) {
  client.StartCoroutine(client.SendRequest<T>(std::move(requestInfo), std::move(onAnswer), std::move(errorCallback), true));
}

// The URL with "{0}", "{1}", ... replaced, in order, by the values, each percent-encoded as one path
// segment or query value.
std::string FillUrl(std::string url, std::initializer_list<std::string_view> values);

// A request whose body is the UTF-8 JSON text given.
RequestInfo JsonPost(std::string url, const std::string& json);

// Acknowledgements. A refusal goes straight to the caller as (200, ""), without the client's API-error
// event.
// The body read as a decimal number equal to 1 (blanks and a sign allowed).
void AcknowledgeNumber(const std::string& body, const std::function<void()>& onSuccess,
                       const QEVClient::ErrorCallback& errorCallback);
// The body exactly "1".
void AcknowledgeExact(const std::string& body, const std::function<void()>& onSuccess,
                      const QEVClient::ErrorCallback& errorCallback);

// A JSON POST on the client acknowledged by the answer "1" exactly.
void PostAcknowledged(std::string url, const std::string& json, std::function<void()> onComplete,
                      QEVClient::ErrorCallback errorCallback);
// A GET of one leaderboard (global, country or season alike).
void GetLeaderboardAt(std::string url, std::function<void(const LeaderboardInfo&)> onComplete,
                      QEVClient::ErrorCallback errorCallback);

// The text split at every "|", empty parts kept.
std::vector<std::string_view> SplitBars(std::string_view text);

// A reward band "first|last": each part a 32-bit decimal number, 0 when it is no number. Throws
// std::invalid_argument for a band without a second part.
std::pair<std::int32_t, std::int32_t> ParseTopRange(std::string_view topRange);

// A ranking player row "userId|userName|avatar|score[|...]"; more than four parts mark the player's own
// row. Throws std::invalid_argument for a row of fewer than four parts.
struct PlayerRow {
  std::string userId;
  std::string userName;
  std::string avatar;
  std::int32_t score = 0;
  bool isSelf = false;
};
PlayerRow ParsePlayerRow(std::string_view row);

// A JSON array of Raw records (or texts), each made into its Parsed record, in order. Throws for a
// body that is no such array, or a record that cannot be parsed.
template <class Raw, class Parsed>
std::vector<Parsed> ParseArray(const std::string& body) {
  const std::vector<Raw> raws = JsonHelper::ArrayFromJson<Raw>(body);
  std::vector<Parsed> parsed;
  parsed.reserve(raws.size());
  for (const Raw& raw : raws) parsed.emplace_back(raw);
  return parsed;
}

// The double's shortest round-trip text with a full stop ("1.5", "100").
std::string DoubleText(double value);

}  // namespace qev::detail
