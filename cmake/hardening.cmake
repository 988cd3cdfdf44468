# Hardening as Debian builds its packages: PIE, stack protector, full RELRO
# with immediate binding, and _FORTIFY_SOURCE in optimized builds. These are
# put in front of the flags handed in (CPPFLAGS, CXXFLAGS, LDFLAGS, as
# dpkg-buildflags gives them), so that whatever those say wins.

# CMake takes CXXFLAGS and LDFLAGS from the environment at the first
# configure, but not CPPFLAGS; this entry takes them the same way.
set(MERIDOX_CPPFLAGS "$ENV{CPPFLAGS}" CACHE STRING "Preprocessor flags (CPPFLAGS at the first configure)")

# A build that adds CPPFLAGS to CXXFLAGS itself (debhelper does) gets them once.
string(STRIP "${MERIDOX_CPPFLAGS}" meridox_cppflags)
string(FIND " ${CMAKE_CXX_FLAGS} " " ${meridox_cppflags} " meridox_cppflags_at)
if(meridox_cppflags AND meridox_cppflags_at EQUAL -1)
    set(CMAKE_CXX_FLAGS "${meridox_cppflags} ${CMAKE_CXX_FLAGS}")
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(CMAKE_CXX_FLAGS "-fstack-protector-strong ${CMAKE_CXX_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS "-Wl,-z,relro,-z,now ${CMAKE_EXE_LINKER_FLAGS}")

# Fortification needs the optimizer, and the sanitizers check the same calls
# better themselves. Flags that name _FORTIFY_SOURCE already decide alone.
if(NOT MERIDOX_SANITIZE AND NOT MERIDOX_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
endif()
