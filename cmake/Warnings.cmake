# Warning flags shared by every target of the project.
add_library(pachislot_warnings INTERFACE)
target_compile_options(pachislot_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                    -Wnon-virtual-dtor -Wold-style-cast)
if(PACHISLOT_WERROR)
  target_compile_options(pachislot_warnings INTERFACE -Werror)
endif()
