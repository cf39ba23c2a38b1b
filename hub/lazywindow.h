#pragma once

#include <QtGlobal>

#include <functional>

// A window that is built the first time anything asks for it. Most tool
// windows show only what they load when they are opened, so building all
// of them at start-up costs time and memory for windows a session may never
// open. Code keeps reaching the window as before (hub->wizardWindow->...):
// the first use builds it with the factory its owner gave, and every later
// use gets the same window, which then lives for the rest of the run.
//
// peek() answers without building: for code that only acts on a window that
// already exists (closing every window at exit, placing the windows built
// so far).
template<class Window> class LazyWindow
{
public:
    using Factory = std::function<Window *()>;
    using Then = std::function<void(Window *)>;

    LazyWindow() = default;
    LazyWindow(const LazyWindow &) = delete;
    LazyWindow &operator=(const LazyWindow &) = delete;

    // The window is built by `factory` on first use; `then` runs once it is
    // in place, so what it calls may already reach the window here.
    void setFactory(Factory factory, Then then = {})
    {
        m_factory = std::move(factory);
        m_then = std::move(then);
    }
    // A window built elsewhere (a test's own) takes the place of the lazy one.
    LazyWindow &operator=(Window *window)
    {
        m_window = window;
        return *this;
    }
    // No window is built any more (the owner is going).
    void stopBuilding()
    {
        m_factory = nullptr;
        m_then = nullptr;
    }

    Window *get() const
    {
        if (!m_window && m_factory) {
            // A window whose construction asks for itself would recurse
            // without end.
            Q_ASSERT(!m_building);
            if (m_building)
                return nullptr;
            m_building = true;
            m_window = m_factory();
            m_building = false;
            if (m_window && m_then)
                m_then(m_window);
        }
        return m_window;
    }
    Window *peek() const { return m_window; }
    bool isBuilt() const { return m_window != nullptr; }

    operator Window *() const { return get(); }
    Window *operator->() const
    {
        Window *window = get();
        Q_ASSERT(window);
        return window;
    }

private:
    mutable Window *m_window = nullptr;
    Factory m_factory;
    Then m_then;
    mutable bool m_building = false;
};
