// The shared pointer in which frames travel between the codec, the messages and the stream.
#pragma once

#include <memory>
#include <stdexcept>

template <class T>
class counting_ptr {
public:
    counting_ptr() noexcept = default;
    explicit counting_ptr(T value) : pointer_(std::make_shared<T>(std::move(value))) {}

    T& operator*() const { return *operator->(); }

    T* operator->() const
    {
        if (!pointer_)
            throw std::logic_error("use of NULL counting_ptr");
        return pointer_.get();
    }

private:
    std::shared_ptr<T> pointer_;
};
