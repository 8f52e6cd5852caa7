/*
 * Creates both decoders in the constructor and hands out shared pointers, so a caller can keep a
 * decoder longer than the resolver.
 */
#include "sdk/resolvers/qev_response_resolver.h"

namespace qev {

// formatters::MailBoxItemFormatter decodes the whole list, unlike generated::MailBoxItemFormatter,
// which handles one mail.
QEVResponseResolver::QEVResponseResolver()
    : loginResponseJsonFormatter(std::make_shared<MessagePackFormatter<LoginResponse>>()),
      mailboxFormatter(std::make_shared<formatters::MailBoxItemFormatter>()) {}

std::shared_ptr<const IResponseFormatter<LoginResponse>> QEVResponseResolver::GetLoginResponseFormatter() const {
  return loginResponseJsonFormatter;
}

std::shared_ptr<const IResponseFormatter<std::vector<MailBoxItem>>> QEVResponseResolver::GetMailBoxResponseFormatter()
    const {
  return mailboxFormatter;
}

}  // namespace qev
