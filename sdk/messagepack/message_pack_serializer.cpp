/*
 * Finds the formatter for a type and keeps the process-wide default options. A resolver either
 * builds a formatter on first request and keeps it in its slots, or passes the key on to other
 * resolvers; null means that it has none. Small type ids index arrays of atomics that are read
 * without a lock, while larger ids take a slower path.
 */
#include "sdk/messagepack/message_pack_serializer.h"

#include <deque>

namespace qev {

std::size_t NextFormatterTypeId() {
  static std::atomic<std::size_t> next{0};
  // Relaxed order is enough, because the ids only have to differ.
  return next.fetch_add(1, std::memory_order_relaxed);
}

const IMessagePackFormatterBase* FormatterSlots::GetOrCreate(const FormatterTypeKey& key, FormatterFactory factory) const {
  if (key.id < kFast) {
    // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
    // finished formatter.
    if (const IMessagePackFormatterBase* ready = fast_[key.id].load(std::memory_order_acquire)) return ready;
  }
  std::lock_guard lock(mutex_);
  if (key.id < kFast) {
    // Another thread may have filled the slot while this one waited for the lock, so it is checked
    // again before building.
    if (const IMessagePackFormatterBase* ready = fast_[key.id].load(std::memory_order_relaxed)) return ready;
  } else if (auto it = slow_.find(key.id); it != slow_.end()) {
    return it->second;
  }
  // owned_ keeps the formatter alive; the slots hold plain pointers to it. A factory that throws
  // leaves no entry, so the next request tries again.
  owned_.push_back(factory());
  const IMessagePackFormatterBase* made = owned_.back().get();
  if (key.id < kFast) {
    fast_[key.id].store(made, std::memory_order_release);
  } else {
    slow_.emplace(key.id, made);
  }
  return made;
}

const BuiltinResolver BuiltinResolver::Instance;
const StandardResolver StandardResolver::Instance;

const IMessagePackFormatterBase* BuiltinResolver::GetFormatter(const FormatterTypeKey& key) const {
  return key.makeBuiltin ? slots_.GetOrCreate(key, key.makeBuiltin) : nullptr;
}

const IMessagePackFormatterBase* StandardResolver::GetFormatter(const FormatterTypeKey& key) const {
  // A standard formatter takes precedence over a builtin one for the same type.
  if (key.makeStandard) return slots_.GetOrCreate(key, key.makeStandard);
  return BuiltinResolver::Instance.GetFormatter(key);
}

CompositeResolver::CompositeResolver(std::vector<const IFormatterResolver*> resolvers) : resolvers_(std::move(resolvers)) {}

const IMessagePackFormatterBase* CompositeResolver::GetFormatter(const FormatterTypeKey& key) const {
  const bool cached = key.id < kCache;
  // known_ tells "not looked up yet" from "looked up, none found", since null is a valid cached
  // answer.
  if (cached && known_[key.id].load(std::memory_order_acquire)) return cache_[key.id].load(std::memory_order_relaxed);
  const IMessagePackFormatterBase* found = nullptr;
  for (const IFormatterResolver* resolver : resolvers_) {
    if ((found = resolver->GetFormatter(key))) break;
  }
  if (cached) {
    // Every thread finds the same formatter, so concurrent fills store the same value.
    cache_[key.id].store(found, std::memory_order_relaxed);
    // Stored last with release, so a reader that sees true also sees the cached pointer.
    known_[key.id].store(true, std::memory_order_release);
  }
  return found;
}

const MessagePackSerializerOptions& MessagePackSerializerOptions::Standard() {
  static const MessagePackSerializerOptions standard(StandardResolver::Instance);
  return standard;
}

namespace {

struct DefaultOptionsState {
  std::mutex mutex;
  // A deque does not move its elements on push_back, so references from DefaultOptions stay valid
  // after the defaults are replaced.
  std::deque<MessagePackSerializerOptions> kept;
  std::atomic<const MessagePackSerializerOptions*> current{&MessagePackSerializerOptions::Standard()};
};

DefaultOptionsState& DefaultState() {
  static DefaultOptionsState state;
  return state;
}

}  // namespace

const MessagePackSerializerOptions& MessagePackSerializer::DefaultOptions() {
  return *DefaultState().current.load(std::memory_order_acquire);
}

void MessagePackSerializer::SetDefaultOptions(const MessagePackSerializerOptions& options) {
  DefaultOptionsState& state = DefaultState();
  std::lock_guard lock(state.mutex);
  state.kept.push_back(options);
  state.current.store(&state.kept.back(), std::memory_order_release);
}

}  // namespace qev
