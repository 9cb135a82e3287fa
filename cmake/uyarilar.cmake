# Warnings for the project's own targets: on, and kept clean.
add_library(vardelin_uyarilar INTERFACE)
target_compile_options(vardelin_uyarilar INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wformat=2
  -Wimplicit-fallthrough -Wno-missing-field-initializers)
