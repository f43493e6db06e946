/*
 * Notices file access in one folder and connections to one loopback port. The constructor sets up
 * an inotify descriptor and a listening socket, and a failed step leaves its descriptor at -1. The
 * queries never wait, as both descriptors are non-blocking: one drains the queued events, the
 * other takes one pending connection, so what a call has reported is not reported again.
 */
#include "tests/media/outside_access_watch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace media_test {

OutsideAccessWatch::OutsideAccessWatch(const std::string& baitFolder) {
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ >= 0 &&
      inotify_add_watch(inotify_, baitFolder.c_str(), IN_OPEN | IN_ACCESS) < 0) {
    close(inotify_);
    inotify_ = -1;
  }
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // The zeroed port lets the kernel pick a free one, which getsockname then reads back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
}

OutsideAccessWatch::~OutsideAccessWatch() {
  if (inotify_ >= 0) close(inotify_);
  if (listener_ >= 0) close(listener_);
}

std::string OutsideAccessWatch::FilesTouched() {
  std::string names;
  alignas(inotify_event) char buffer[4096];
  ssize_t count = 0;
  while ((count = read(inotify_, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0) names += std::string(event->name) + " ";
      // Events vary in length: a fixed header, then len bytes of padded name.
      at += sizeof(inotify_event) + event->len;
    }
  }
  return names;
}

bool OutsideAccessWatch::Connected() {
  const int connection = accept(listener_, nullptr, nullptr);
  if (connection < 0) return false;
  close(connection);
  return true;
}

}  // namespace media_test
