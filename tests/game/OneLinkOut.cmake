# Every link the game opens goes through links::openLink (game/frame/Links.cpp), where the
# address is checked and the parental gate asks; the gate itself opens what it passed. No other
# game source may call the platform's opener, or a link would skip both.
file(GLOB_RECURSE sources "${GAME}/*.cpp" "${GAME}/*.h" "${GAME}/*.inl")
set(bypass "")
foreach(f IN LISTS sources)
  if(f MATCHES "/frame/Links\\.cpp$" OR f MATCHES "/frame/ParentalGate\\.cpp$")
    continue()
  endif()
  file(STRINGS "${f}" hits REGEX "openURL[ \t]*\\(")
  if(hits)
    list(APPEND bypass "${f}: ${hits}")
  endif()
endforeach()
if(bypass)
  string(REPLACE ";" "\n" bypass "${bypass}")
  message(FATAL_ERROR "links opened without links::openLink:\n${bypass}")
endif()
