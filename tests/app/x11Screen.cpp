// Qt's headers before Xlib's: Xlib defines Status, Bool, CursorShape...
#include "app/x11Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* Dpy(void* display) {
  return static_cast<Display*>(display);
}

// The program under test opens and closes windows (its splash screen) while
// the tree is walked; such a window's error answers nothing, as if absent.
int NegeerXFout(Display*, XErrorEvent*) {
  // Xlib ignores the value; returning at all is what matters, since its default handler prints the
  // error and exits the program.
  return 0;
}

// Searches depth first, a window before its children, and returns the first exact title match, or
// 0 when the subtree has none.
Window FindWindowNamed(Display* display, Window parent, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
    // Compared before XFree, because name points into memory that Xlib allocated and the caller
    // must release.
    const bool match = title == name;
    XFree(name);
    if (match) return parent;
  }
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  // A window that vanished during the walk fails here and counts as a branch without a match.
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    found = FindWindowNamed(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

void CollectTitles(Display* display, Window parent, std::string& titles) {
  char* name = nullptr;
  if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
    // Two windows A and B come out as "A", "B": quoted, with the separator only between titles.
    titles += std::string(titles.empty() ? "" : ", ") + '"' + name + '"';
    XFree(name);
  }
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return;
  for (unsigned i = 0; i < count; ++i)
    CollectTitles(display, children[i], titles);
  if (children != nullptr) XFree(children);
}

}  // namespace

std::string TX11Screen::Titles() {
  std::string titles;
  CollectTitles(Dpy(display_), DefaultRootWindow(Dpy(display_)), titles);
  return titles;
}

// The handler is process-wide, so the previous one is kept for the destructor. It is installed
// even when the connection failed.
TX11Screen::TX11Screen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  vorigeHandler_ = reinterpret_cast<void*>(XSetErrorHandler(NegeerXFout));
}

TX11Screen::~TX11Screen() {
  // Closing still processes pending errors, so it has to come before the old handler is put back.
  if (display_ != nullptr) XCloseDisplay(Dpy(display_));
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(vorigeHandler_));
}

// Needs Open() to be true: DefaultRootWindow reads from the display without a null check.
unsigned long TX11Screen::FindWindow(const std::string& title) {
  return FindWindowNamed(Dpy(display_), DefaultRootWindow(Dpy(display_)), title);
}

QImage TX11Screen::Grab() {
  Display* display = Dpy(display_);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XImage* shot =
      XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (shot == nullptr) return QImage();
  QImage image(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x)
      image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xff000000u);
  XDestroyImage(shot);
  return image;
}

void TX11Screen::SendCloseRequest(unsigned long window) {
  Display* display = Dpy(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes the server treat the data as longs, which is why the fields are filled through
  // data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent merely queues the request; without the flush it could wait in the buffer until a
  // later Xlib call.
  XFlush(display);
}
