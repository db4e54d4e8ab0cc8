# Finds the JDK 17 the JNI library and its test build against, without needing JAVA_HOME:
# candidates are $JAVA_HOME, the JDK behind `javac` on the PATH, then /usr/lib/jvm/java-17-*;
# the first whose `release` file says version 17 wins (another JDK may be installed beside it).
# Sets SALON_JAVA_HOME, SALON_JNI_INCLUDE_DIRS, SALON_JVM_LIBRARY and SALON_JAVAC, or leaves
# SALON_JAVA_HOME empty when there is none.
set(_salon_jdk_candidates "$ENV{JAVA_HOME}")
find_program(_salon_javac_on_path javac)
if(_salon_javac_on_path)
  file(REAL_PATH "${_salon_javac_on_path}" _salon_javac_real)
  get_filename_component(_salon_javac_bin "${_salon_javac_real}" DIRECTORY)
  get_filename_component(_salon_javac_home "${_salon_javac_bin}" DIRECTORY)
  list(APPEND _salon_jdk_candidates "${_salon_javac_home}")
endif()
file(GLOB _salon_jdk_globbed LIST_DIRECTORIES true /usr/lib/jvm/java-17-*)
list(APPEND _salon_jdk_candidates ${_salon_jdk_globbed})

set(SALON_JAVA_HOME "")
foreach(home IN LISTS _salon_jdk_candidates)
  if(home AND EXISTS "${home}/release" AND EXISTS "${home}/include/jni.h" AND EXISTS "${home}/bin/javac")
    file(STRINGS "${home}/release" _salon_jdk_version REGEX "^JAVA_VERSION=\"17[.\"]")
    if(_salon_jdk_version)
      set(SALON_JAVA_HOME "${home}")
      break()
    endif()
  endif()
endforeach()

if(SALON_JAVA_HOME)
  set(SALON_JNI_INCLUDE_DIRS "${SALON_JAVA_HOME}/include" "${SALON_JAVA_HOME}/include/linux")
  set(SALON_JVM_LIBRARY "${SALON_JAVA_HOME}/lib/server/libjvm.so")
  set(SALON_JAVAC "${SALON_JAVA_HOME}/bin/javac")
endif()
