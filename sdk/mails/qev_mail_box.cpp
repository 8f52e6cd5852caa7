#include "sdk/mails/qev_mail_box.h"

#include <exception>
#include <utility>

#include "sdk/events/service_call.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/text.h"

namespace qev {

namespace {

std::string GameUrl(std::string_view path) { return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), path); }

// A GET that is acknowledged by the answer 1.
void SendAcknowledged(QEVClient& client, std::string url, std::function<void()> onSuccess,
                      QEVClient::ErrorCallback errorCallback) {
  detail::SendGameRequest<std::string>(
      client, RequestInfo(std::move(url), "GET"),
      [onSuccess = std::move(onSuccess), errorCallback](const std::string& body) {
        detail::AcknowledgeNumber(body, onSuccess, errorCallback);
      },
      errorCallback);
}

}  // namespace

std::string QEVMailBox::GetMailCountUrl() { return GameUrl("/api/mail/count/all"); }
std::string QEVMailBox::GetMailNumberUrl() { return GameUrl("/api/mail/mailnumber"); }
std::string QEVMailBox::GetAllMailUrl() { return GameUrl("/api/mail/all?lang={0}"); }
std::string QEVMailBox::ReadMailUrl() { return GameUrl("/api/mail/read/{0}"); }
std::string QEVMailBox::ProcessInputUrl() { return GameUrl("/api/mail/processInput/{0}"); }
std::string QEVMailBox::ActiveTriggerPointUrl() { return GameUrl("/api/mail/activated/{0}"); }

void QEVMailBox::GetMailCount(std::function<void(std::int64_t)> onComplete, QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(GetMailCountUrl(), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const std::int64_t count = TryParseInt64(body).value_or(0);
        if (onComplete) onComplete(count);
      },
      std::move(errorCallback));
}

void QEVMailBox::GetMailNumber(std::function<void(const std::optional<MailNumnberInfo>&)> onComplete,
                               QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  engine::Handle<QEVClient> owner(client);
  detail::SendGameRequest<MailNumnberInfo>(
      *client, RequestInfo(GetMailNumberUrl(), "GET"),
      [onComplete = std::move(onComplete), owner](const std::optional<MailNumnberInfo>& info) {
        if (!onComplete) return;
        try {
          onComplete(info);
        } catch (const std::exception& e) {
          if (QEVClient* c = owner.get()) c->LogException(e);
        }
      },
      std::move(errorCallback));
}

void QEVMailBox::GetMails(std::function<void(const std::optional<std::vector<MailBoxItem>>&)> onComplete,
                          const std::string& lang, QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::vector<MailBoxItem>>(
      *client, RequestInfo(detail::FillUrl(GetAllMailUrl(), {lang}), "GET"),
      [onComplete = std::move(onComplete)](const std::optional<std::vector<MailBoxItem>>& mails) {
        if (onComplete) onComplete(mails);
      },
      std::move(errorCallback));
}

void QEVMailBox::ReadMail(const std::string& mailId, std::function<void()> onSuccess,
                          QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  SendAcknowledged(*client, detail::FillUrl(ReadMailUrl(), {mailId}), std::move(onSuccess), std::move(errorCallback));
}

void QEVMailBox::SubmitInput(const std::string& mailId, const std::string& inputValue, std::function<void()> onSuccess,
                             QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  SendAcknowledged(*client, detail::FillUrl(ProcessInputUrl() + "?inputValue={1}", {mailId, inputValue}), std::move(onSuccess),
                   std::move(errorCallback));
}

void QEVMailBox::ActivatedTriggerPoint(const std::string& triggerPoint, std::function<void()> onSuccess,
                                       QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  SendAcknowledged(*client, detail::FillUrl(ActiveTriggerPointUrl(), {triggerPoint}), std::move(onSuccess), std::move(errorCallback));
}

}  // namespace qev
