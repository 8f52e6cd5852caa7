/*
 * Sends the mail box requests, all as GET, along two paths. The queries look up the client
 * themselves and call SendGameRequest, whose type argument selects what the body is decoded into.
 * The actions put their argument into the URL and leave both the client check and the reading of
 * the answer to SendAcknowledged. Each URL is rebuilt per call from the active host, so a change
 * of host takes effect with the next call.
 */
#include "sdk/mails/qev_mail_box.h"

#include <exception>
#include <utility>

#include "sdk/events/service_call.h"
#include "sdk/utilities/text.h"

namespace qev {

std::string QEVMailBox::GetMailCountUrl() { return detail::GameUrl("/api/mail/count/all"); }
std::string QEVMailBox::GetMailNumberUrl() { return detail::GameUrl("/api/mail/mailnumber"); }
std::string QEVMailBox::GetAllMailUrl() { return detail::GameUrl("/api/mail/all?lang={0}"); }
std::string QEVMailBox::ReadMailUrl() { return detail::GameUrl("/api/mail/read/{0}"); }
std::string QEVMailBox::ProcessInputUrl() { return detail::GameUrl("/api/mail/processInput/{0}"); }
std::string QEVMailBox::ActiveTriggerPointUrl() { return detail::GameUrl("/api/mail/activated/{0}"); }

void QEVMailBox::GetMailCount(std::function<void(std::int64_t)> onComplete, QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(GetMailCountUrl(), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        // Asking for text instead of a number keeps an unreadable body from being an error: "12"
        // reports 12, while "abc" reports 0 through onComplete.
        const std::int64_t count = TryParseInt64(body).value_or(0);
        if (onComplete) onComplete(count);
      },
      std::move(errorCallback));
}

void QEVMailBox::GetMailNumber(std::function<void(const std::optional<MailNumnberInfo>&)> onComplete,
                               QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  // The callback keeps this handle rather than the raw pointer, because it needs the client again
  // after the caller's code has run, and that code may have ended the client.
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
  // The URL is built even when no client exists; SendAcknowledged then drops the request without
  // calling either callback.
  detail::SendAcknowledged(RequestInfo(detail::FillUrl(ReadMailUrl(), {mailId}), "GET"), detail::Acknowledgement::Number,
                           std::move(onSuccess), std::move(errorCallback));
}

void QEVMailBox::SubmitInput(const std::string& mailId, const std::string& inputValue, std::function<void()> onSuccess,
                             QEVClient::ErrorCallback errorCallback) {
  // The query part is appended before filling, so one FillUrl call sees both marks. Mail "7" with
  // input "a&b" ends in "/7?inputValue=a%26b"; unescaped, the "&" would cut the input short.
  detail::SendAcknowledged(RequestInfo(detail::FillUrl(ProcessInputUrl() + "?inputValue={1}", {mailId, inputValue}), "GET"),
                           detail::Acknowledgement::Number, std::move(onSuccess), std::move(errorCallback));
}

void QEVMailBox::ActivatedTriggerPoint(const std::string& triggerPoint, std::function<void()> onSuccess,
                                       QEVClient::ErrorCallback errorCallback) {
  detail::SendAcknowledged(RequestInfo(detail::FillUrl(ActiveTriggerPointUrl(), {triggerPoint}), "GET"),
                           detail::Acknowledgement::Number, std::move(onSuccess), std::move(errorCallback));
}

}  // namespace qev
