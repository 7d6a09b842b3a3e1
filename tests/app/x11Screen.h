// The test's side of an X server: finding a top-level window by its title,
// photographing the screen and sending a window the close request a window
// manager sends. Xlib's macros stay inside x11Screen.cpp. While it is open,
// an X error (a window that went away while the tree was walked) is ignored
// instead of ending the test program.
#pragma once

#include <QImage>
#include <string>

class TX11Screen {
 public:
  // display: ":99" and the like; Open() tells whether it connected.
  explicit TX11Screen(const std::string& display);
  ~TX11Screen();
  TX11Screen(const TX11Screen&) = delete;
  TX11Screen& operator=(const TX11Screen&) = delete;

  bool Open() const { return display_ != nullptr; }
  // The window with that title (WM_NAME), or 0.
  unsigned long FindWindow(const std::string& title);
  // The titles of the windows that have one (for a failure's message).
  std::string Titles();
  QImage Grab();
  // WM_DELETE_WINDOW, as when the user clicks the close box.
  void SendCloseRequest(unsigned long window);

 private:
  void* display_;
  void* vorigeHandler_ = nullptr;
};
