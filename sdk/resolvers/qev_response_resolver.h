#pragma once
// Supplies the decoders of the two answers that are not plain JSON records: the login answer
// (MessagePack) and the mail list.

#include <memory>
#include <vector>

#include "sdk/formatters/message_pack_response_formatter.h"
#include "sdk/formatters/response_formatters.h"
#include "sdk/models/login_response.h"
#include "sdk/models/mail_box_item.h"

namespace qev {

class IQEVResponseResolver {
 public:
  virtual ~IQEVResponseResolver() = default;
  virtual std::shared_ptr<const IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() const = 0;
  virtual std::shared_ptr<const IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() const = 0;
};

// Both getters return the same objects every time.
class QEVResponseResolver final : public IQEVResponseResolver {
 public:
  QEVResponseResolver();
  std::shared_ptr<const IResponseFormatter<LoginResponse>> GetLoginResponseFormatter() const override;
  std::shared_ptr<const IResponseFormatter<std::vector<MailBoxItem>>> GetMailBoxResponseFormatter() const override;

 private:
  std::shared_ptr<const MessagePackFormatter<LoginResponse>> loginResponseJsonFormatter;
  std::shared_ptr<const formatters::MailBoxItemFormatter> mailboxFormatter;
};

}  // namespace qev
