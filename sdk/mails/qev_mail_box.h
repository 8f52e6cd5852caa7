#pragma once
// The player's mail box on the game-services host: counts, the list in a language, reading a mail,
// the input an input mail asks for, and trigger points that make the backend deliver mails.
// Every call needs a logged-in client and does nothing at all while no client exists.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "sdk/core/qev_client.h"
#include "sdk/models/mail_box_item.h"

namespace qev {

class QEVMailBox {
 public:
  // How many mails of each kind, and in all; a count the answer lacks stays 0.
  struct MailNumnberInfo {
    std::int32_t Normal = 0;
    std::int32_t Reward = 0;
    std::int32_t OpenLink = 0;
    std::int32_t Input = 0;
    std::int32_t Total = 0;
    ENGINE_JSON_FIELDS(Normal, Reward, OpenLink, Input, Total)
  };

  // The body as a number; 0 for an empty body or one that is no number.
  static void GetMailCount(std::function<void(std::int64_t)> onComplete, QEVClient::ErrorCallback errorCallback);
  // Absent for an empty or unreadable answer.
  static void GetMailNumber(std::function<void(const std::optional<MailNumnberInfo>&)> onComplete,
                            QEVClient::ErrorCallback errorCallback);
  // An empty list for an empty answer; absent for an unreadable one.
  static void GetMails(std::function<void(const std::optional<std::vector<MailBoxItem>>&)> onComplete,
                       const std::string& lang, QEVClient::ErrorCallback errorCallback);
  // Acknowledged by the answer 1; any other answer gives errorCallback(200, "").
  static void ReadMail(const std::string& mailId, std::function<void()> onSuccess, QEVClient::ErrorCallback errorCallback);
  static void SubmitInput(const std::string& mailId, const std::string& inputValue, std::function<void()> onSuccess,
                          QEVClient::ErrorCallback errorCallback);
  static void ActivatedTriggerPoint(const std::string& triggerPoint, std::function<void()> onSuccess,
                                    QEVClient::ErrorCallback errorCallback);

 private:
  static std::string GetMailCountUrl();
  static std::string GetMailNumberUrl();
  static std::string GetAllMailUrl();
  static std::string ReadMailUrl();
  static std::string ProcessInputUrl();
  static std::string ActiveTriggerPointUrl();
};

}  // namespace qev
