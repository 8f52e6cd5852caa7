/*
 * Plain value record whose member list is repeated by hand in the JSON field macro and in
 * operator==, so a new member has to be added to both to be mapped and compared.
 */
#pragma once
// One mail of the mail box (JSON list; also a 7-element MessagePack form without the local flags).

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

enum class MailContentType { Normal = 1, Reward = 2, OpenLink = 3, Input = 4 };

class MailBoxItem : public SerializableObject<MailBoxItem> {
 public:
  std::optional<std::string> id;
  std::optional<std::string> title;
  std::optional<std::string> body;
  // Zero matches no enumerator, so a mail whose type was not read stays distinct from Normal (1),
  // and a switch over type has to allow for it.
  MailContentType type = static_cast<MailContentType>(0);
  std::optional<std::string> reward;
  std::optional<std::string> link;
  std::int64_t createdAt = 0;
  bool read = false;
  bool used = false;
  std::string metaData;

  ENGINE_JSON_FIELDS(id, title, body, type, reward, link, createdAt, read, used, metaData)

  friend bool operator==(const MailBoxItem& a, const MailBoxItem& b) {
    return a.id == b.id && a.title == b.title && a.body == b.body && a.type == b.type && a.reward == b.reward &&
           a.link == b.link && a.createdAt == b.createdAt && a.read == b.read && a.used == b.used &&
           a.metaData == b.metaData;
  }
};

}  // namespace qev
