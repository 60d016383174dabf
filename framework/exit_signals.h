// The termination signals (SIGTERM, SIGINT, SIGHUP: a logout, kill, Ctrl+C) brought
// into the Qt event loop. The signal handler only writes one byte into a socket
// pair; a notifier on the other end runs the callback from the event loop, where
// the program may do anything. The signals' earlier handling comes back when the
// object goes away. One object at a time.
#pragma once

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

class QSocketNotifier;

class ExitSignals {
 public:
  explicit ExitSignals(std::function<void()> onSignal);
  ~ExitSignals();
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

 private:
  void OnReadable();

  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

  std::function<void()> onSignal_;
  int sockets_[2] = {-1, -1};  // the handler writes into [1], the notifier reads [0]
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_[std::size(kSignals)]{};
};
