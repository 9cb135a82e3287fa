// The thin layer between C++20 and the GObject C API used by every screen:
// owning references, weak references, signal handlers and actions as lambdas.
#pragma once

#include <gio/gio.h>
#include <glib-object.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace vardelin::gobj {

// Owns one reference to a GObject; unrefs it when dropped.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) g_object_ref(p_);
  }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) g_object_unref(p_);
  }

  // Takes over a reference the caller owns (a "transfer full" return).
  static Ref al(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own (a "transfer none" value); sinks a floating one.
  static Ref paylas(T* p) {
    Ref r;
    r.p_ = p ? static_cast<T*>(g_object_ref_sink(p)) : nullptr;
    return r;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* birak() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// A weak reference for callbacks that may outlive their widget.
template <class T>
class ZayifRef {
 public:
  explicit ZayifRef(T* p = nullptr) { g_weak_ref_init(&w_, p); }
  ZayifRef(const ZayifRef& o) { g_weak_ref_init(&w_, o.al().get()); }
  ZayifRef& operator=(const ZayifRef& o) {
    if (this != &o) g_weak_ref_set(&w_, o.al().get());
    return *this;
  }
  ~ZayifRef() { g_weak_ref_clear(&w_); }

  // A strong reference while the object lives, else empty.
  Ref<T> al() const { return Ref<T>::al(static_cast<T*>(g_weak_ref_get(const_cast<GWeakRef*>(&w_)))); }

 private:
  GWeakRef w_;
};

// Reports the exception being handled on standard error, as one line. Called
// from a catch block where C++ hands control back to C: an exception must not
// unwind through the toolkit's frames, and one faulty handler must not take
// the program down.
void kacan_hata() noexcept;

namespace detail {

template <class T>
struct Imza : Imza<decltype(&T::operator())> {};
template <class C, class R, class... A>
struct Imza<R (C::*)(A...) const> {
  using donus = R;
  // A handler that throws is reported and, when the signal wants a value,
  // answers with a default-constructed one (FALSE, 0, nullptr).
  template <class F>
  static R cagir(A... a, gpointer veri) noexcept {
    try {
      return (*static_cast<F*>(veri))(a...);
    } catch (...) {
      kacan_hata();
    }
    if constexpr (!std::is_void_v<R>) return R{};
  }
};
template <class C, class R, class... A>
struct Imza<R (C::*)(A...)> : Imza<R (C::*)(A...) const> {};

template <class F>
void sil(gpointer veri, GClosure*) {
  delete static_cast<F*>(veri);
}

}  // namespace detail

// Connects a C++ lambda to a signal. The lambda takes the signal's own
// arguments (emitter first, without user data) and is copied to the heap; the
// copy is freed with the handler. With `alici` the handler is also removed when
// that object is finalized, so it never runs for a dead receiver. An exception
// that escapes the lambda stops at the handler (see kacan_hata).
template <class F>
gulong baglan(gpointer nesne, const char* sinyal, F&& fn, gpointer alici = nullptr, bool sonra = false) {
  using L = std::decay_t<F>;
  GClosure* c =
      g_cclosure_new(G_CALLBACK(&detail::Imza<L>::template cagir<L>), new L(std::forward<F>(fn)), &detail::sil<L>);
  if (alici) g_object_watch_closure(G_OBJECT(alici), c);
  return g_signal_connect_closure(nesne, sinyal, c, sonra);
}

// Adds a parameterless action whose activation runs `fn`.
template <class F>
GSimpleAction* eylem_ekle(GActionMap* harita, const char* ad, F&& fn, gpointer alici = nullptr) {
  GSimpleAction* e = g_simple_action_new(ad, nullptr);
  baglan(
      e, "activate", [fn = std::forward<F>(fn)](GSimpleAction*, GVariant*) { fn(); }, alici);
  g_action_map_add_action(harita, G_ACTION(e));
  g_object_unref(e);
  return e;  // owned by the map
}

// Runs `fn` once after `ms` milliseconds on the main loop; an exception that
// escapes it is reported like one from a signal handler.
guint bir_kez_sonra(guint ms, std::function<void()> fn);

// The state of one concern kept on `nesne` under `anahtar`: made (value-
// initialised) on first use and deleted with the object.
template <class T>
T& nesne_verisi(gpointer nesne, const char* anahtar) {
  auto* v = static_cast<T*>(g_object_get_data(G_OBJECT(nesne), anahtar));
  if (!v) {
    v = new T{};
    g_object_set_data_full(G_OBJECT(nesne), anahtar, v, [](gpointer p) { delete static_cast<T*>(p); });
  }
  return *v;
}

}  // namespace vardelin::gobj
