#pragma once
// The backend's app endpoints: server time, the update check (no login needed), the tester report and
// gift codes (a seeded table with a quota per code, one redemption per user).

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core_service.h"
#include "backend/kept_records.h"
#include "backend/record_weight.h"
#include "backend/standin_server.h"

namespace backend {

struct UpdateAnswer {
  enum class Kind { None, Optional, Forced };
  Kind kind = Kind::None;
  std::string version = "1.1.0";
  std::string message = "A new version is available";
  std::string link = "https://play.example/store/apps/details?id=com.oneline.puzzle";
};

struct UpdateCheck {
  nlohmann::ordered_json body;  // the request body as received (null when it was no JSON)
  bool hadAuthorization = false;
};

struct TesterReport {
  std::string userId;
  nlohmann::ordered_json body;
};

struct GiftCode {
  std::string code;
  std::string gift;
  std::int32_t giftType = 1;
  std::int32_t quota = 1;  // redemptions left
};

struct GiftCodeRedemption {
  std::string userId;
  std::string code;  // decoded from the one path segment
  std::int32_t answerCode = 0;
};

class AppService {
 public:
  static constexpr const char* kTimePath = "/api/time/utctime";
  static constexpr const char* kUpdatePath = "/api/app/getUpdate";
  static constexpr const char* kTesterPath = "/api/tester/check/appinfo";
  static constexpr const char* kGiftCodePrefix = "/api/giftcode/sdk/check/";

  AppService(StandInServer& server, CoreService& core);

  void SetUpdateAnswer(UpdateAnswer answer);
  std::vector<UpdateCheck> UpdateChecks() const;
  std::vector<TesterReport> TesterReports() const;

  // Adds or replaces codes. `codes` may also be a JSON array of {"code", "gift", "giftType", "quota"}.
  void SeedGiftCodes(const std::vector<GiftCode>& codes);
  bool SeedGiftCodes(const nlohmann::json& codes, std::string* error);
  // The codes of such a JSON array; false (and `codes` untouched) with the reason for a bad one.
  static bool ParseGiftCodes(const nlohmann::json& json, std::vector<GiftCode>* codes, std::string* error);
  std::vector<GiftCodeRedemption> Redemptions() const;

 private:
  Reply HandleTime(const Call& call);
  Reply HandleUpdate(const Call& call);
  Reply HandleTester(const Call& call);
  Reply HandleGiftCode(const Call& call);

  CoreService& core_;
  mutable std::mutex mutex_;
  UpdateAnswer update_;
  KeptRecords<UpdateCheck> updateChecks_{KeptRecords<UpdateCheck>::kDefaultLimit,
                                         [](const UpdateCheck& check) { return JsonWeight(check.body); }};
  KeptRecords<TesterReport> testerReports_{KeptRecords<TesterReport>::kDefaultLimit, [](const TesterReport& report) {
                                             return TextWeight(report.userId) + JsonWeight(report.body);
                                           }};
  std::map<std::string, GiftCode> giftCodes_;
  std::set<std::pair<std::string, std::string>> redeemed_;  // (user, code)
  KeptRecords<GiftCodeRedemption> redemptions_;
};

}  // namespace backend
