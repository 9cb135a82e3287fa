# The package build's compiler and linker flags: Debian's own, as
# dpkg-buildflags gives them with every hardening feature (stack protector,
# _FORTIFY_SOURCE, read-only relocations bound at load, PIE), and the source
# folder's path mapped away so that no build path lands in the binary.
find_program(VARDELIN_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(_dpkg_bayragi ad sonuc)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VARDELIN_DPKG_BUILDFLAGS} --get ${ad}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE _deger OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${sonuc} "${_deger}" PARENT_SCOPE)
endfunction()
_dpkg_bayragi(CPPFLAGS _cpp)
_dpkg_bayragi(CFLAGS _c)
_dpkg_bayragi(CXXFLAGS _cxx)
_dpkg_bayragi(LDFLAGS _ld)
set(_yol "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
string(APPEND CMAKE_C_FLAGS " ${_cpp} ${_c} ${_yol}")
string(APPEND CMAKE_CXX_FLAGS " ${_cpp} ${_cxx} ${_yol}")
foreach(_tur EXE SHARED MODULE)
  string(APPEND CMAKE_${_tur}_LINKER_FLAGS " ${_ld}")
endforeach()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Package build flags: ${CMAKE_CXX_FLAGS} | ${_ld}")
