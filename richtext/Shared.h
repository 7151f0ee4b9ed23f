#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

namespace richtext {

// An immutable value that copies share. Formats are copied into every run and paragraph, so a
// font's name or a paragraph's tab stops are stored once however many of them use it. An empty
// value holds nothing.
template <class T> class Shared
{
public:
    Shared() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Shared> && std::constructible_from<T, U&&>)
        Shared(U&& value) // NOLINT: implicit, as the value it stands for
    {
        T made(std::forward<U>(value));
        if (!made.empty())
            m_value = std::make_shared<const T>(std::move(made));
    }
    template <class U = T> // a template, so that a T that is no container can be shared too
    Shared(std::initializer_list<typename U::value_type> values) : Shared(T(values))
    {
    }

    const T& get() const { return m_value ? *m_value : none(); }
    operator const T&() const { return get(); } // NOLINT: reads as the value
    bool empty() const { return !m_value; }
    auto size() const { return get().size(); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }

    friend bool operator==(const Shared& a, const Shared& b)
    {
        return a.m_value == b.m_value || a.get() == b.get();
    }

private:
    static const T& none()
    {
        static const T none;
        return none;
    }

    std::shared_ptr<const T> m_value;
};

} // namespace richtext
