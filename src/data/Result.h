#pragma once

#include "data/ErrorKind.h"

#include <QString>

#include <optional>
#include <utility>

// The outcome of an operation that can fail in an expected way: a value, or a message in
// the system's own words, and of what kind the failure is.
template <typename T>
class Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(QString message, ErrorKind kind = ErrorKind::Other)
    {
        Result r;
        r.m_error = std::move(message);
        r.m_kind = kind == ErrorKind::None ? ErrorKind::Other : kind;
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const QString &error() const { return m_error; }
    ErrorKind kind() const { return ok() ? ErrorKind::None : m_kind; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_error;
    ErrorKind m_kind = ErrorKind::Other;
};

// A result with no value: success, or a message.
class Status
{
public:
    Status() = default;
    static Status failure(QString message, ErrorKind kind = ErrorKind::Other)
    {
        Status s;
        s.m_kind = kind == ErrorKind::None ? ErrorKind::Other : kind;
        s.m_error = std::move(message);
        return s;
    }
    // A failed result's message and kind, as a status.
    template <typename T>
    static Status of(const Result<T> &result)
    {
        return result ? Status() : failure(result.error(), result.kind());
    }
    bool ok() const { return m_kind == ErrorKind::None; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }
    ErrorKind kind() const { return m_kind; }

private:
    ErrorKind m_kind = ErrorKind::None;
    QString m_error;
};
