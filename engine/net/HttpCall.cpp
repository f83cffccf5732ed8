/*
 * Ties a queued request to the task awaiting it, through a State shared with the client's
 * callback.
 */
#include "engine/net/HttpCall.h"

#include "engine/net/HttpClient.h"

namespace engine {

HttpCall::HttpCall(HttpClient& client, uint64_t id, std::shared_ptr<State> state)
    : client_(&client), id_(id), state_(state), waiter_(WaitUntilDone(state)) {}

HttpCall::~HttpCall() {
  // Null once moved from, so a moved-from call cancels nothing.
  if (state_ && !state_->done) client_->Cancel(id_);
}

Task HttpCall::WaitUntilDone(std::shared_ptr<State> state) {
  while (!state->done) co_await NextFrame();
}

}  // namespace engine
