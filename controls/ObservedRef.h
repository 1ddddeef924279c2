#pragma once

#include <QObject>
#include <QPointer>

// A reference to a component that some other object owns: it empties itself when that component is
// destroyed and then runs the holder's reaction (a repaint), so no widget keeps a dangling pointer.
template <class T> class ObservedRef {
public:
    ObservedRef() = default;
    ObservedRef(const ObservedRef&) = delete;
    ObservedRef& operator=(const ObservedRef&) = delete;
    ~ObservedRef() { QObject::disconnect(m_connection); }

    [[nodiscard]] T* get() const { return m_object.data(); }

    // Holds `object` (or nothing); `onDestroyed` runs in `holder`'s context when it goes away.
    // Returns false when `object` is already held.
    template <class Reaction> bool reset(T* object, QObject* holder, Reaction onDestroyed) {
        if (object == m_object)
            return false;
        QObject::disconnect(m_connection);
        m_object = object;
        m_connection = object ? QObject::connect(object, &QObject::destroyed, holder, onDestroyed)
                              : QMetaObject::Connection();
        return true;
    }

private:
    QPointer<T> m_object;
    QMetaObject::Connection m_connection;
};
