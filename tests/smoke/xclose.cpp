// Starts a program on the current X display, waits until it maps a window with
// the given title, reports how long that took, then closes the window the way a
// window manager does (WM_DELETE_WINDOW) and returns the program's exit status.
//
//   xclose TITLE TIMEOUT_SECONDS PROGRAM [ARGS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives an empty string when the window has no _NET_WM_NAME of type UTF8_STRING. The length limit
// 1024 counts 32-bit units, so up to 4096 bytes of title are read.
std::string windowTitle(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return title;
}

// Searches depth first and returns 0 when nothing matches. It has to go below the root's direct
// children because a window manager usually reparents a program's window into a frame of its own.
Window findViewable(Display *display, Window root, const std::string &title)
{
    Window rootReturn = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // The title is compared first, so attributes are fetched only for a match. IsViewable also
        // requires all ancestors to be mapped; a match not yet viewable is passed over and found
        // on a later poll.
        if (windowTitle(display, children[i]) == title && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        else
            found = findViewable(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// Xlib's default handler ends the process on an error. Windows can disappear between being listed
// and being queried, so errors are dropped here and the callers rely on return values.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: xclose TITLE TIMEOUT_SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    const double timeout = std::atof(argv[2]);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xclose: cannot open the display\n");
        return 2;
    }
    // Closed on every way out, the early ones included.
    const std::unique_ptr<Display, int (*)(Display *)> closeDisplay(display, XCloseDisplay);
    XSetErrorHandler(ignoreErrors);

    // Taken before the fork, so the reported time includes starting the process.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // argv ends with a null pointer, so its tail serves directly as the program's argument
        // list. execv does not search PATH, so PROGRAM must be a path.
        execv(argv[3], argv + 3);
        std::perror("xclose: exec");
        // _exit skips the exit handlers and stdio buffers inherited from the parent; 127 is the
        // shell's status for a command that can't be run.
        _exit(127);
    }

    Window window = 0;
    double elapsed = 0;
    while (!window) {
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        // Checked before the search on each pass, so a program that dies early is reported at once
        // instead of at the timeout.
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "xclose: the program ended before showing its window\n");
            return 1;
        }
        if (elapsed > timeout) {
            std::fprintf(stderr, "xclose: no window titled '%s' after %.1f s\n", title.c_str(), timeout);
            // The kill is followed by a blocking wait so that no zombie is left.
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        window = findViewable(display, DefaultRootWindow(display), title);
        if (!window)
            usleep(2000);
    }
    std::printf("window shown after %.0f ms\n", elapsed * 1000);
    std::fflush(stdout);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // The request is only queued until flushed, and the loop below makes no X calls that would
    // send it.
    XFlush(display);

    int status = 0;
    // 1000 polls 10 ms apart give the program about ten seconds to end.
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) {
            if (WIFEXITED(status)) {
                std::printf("program exited with status %d\n", WEXITSTATUS(status));
                return WEXITSTATUS(status);
            }
            std::fprintf(stderr, "xclose: the program was killed by signal %d\n", WTERMSIG(status));
            return 1;
        }
        usleep(10000);
    }
    std::fprintf(stderr, "xclose: the program did not end after its window was closed\n");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 1;
}
