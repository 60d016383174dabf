#include "framework/exit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

// The socket the handler writes into; -1 while no ExitSignals exists.
volatile sig_atomic_t signalSocket = -1;

// Async-signal-safe: one write, errno kept. A full socket already holds a wake-up.
void OnExitSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  if (signalSocket >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(signalSocket, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(sockets_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
  signalSocket = sockets_[1];
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
}

ExitSignals::~ExitSignals() {
  if (sockets_[0] < 0) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  signalSocket = -1;
  notifier_.reset();
  ::close(sockets_[0]);
  ::close(sockets_[1]);
}

// Takes every waiting byte (several signals end the program once), then calls back.
void ExitSignals::OnReadable() {
  char bytes[16];
  while (::read(sockets_[0], bytes, sizeof bytes) > 0) {
  }
  onSignal_();
}
