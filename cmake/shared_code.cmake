# Lets a test or benchmark target build against the plug-in's shared code
# without compiling the JUCE modules a second time: the modules are linked
# privately into the shared code, so their headers and settings are re-exported
# here, the same way JUCE's own plug-in wrappers see them.
function(vantore_use_shared_code target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:vanTore,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:vanTore,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE vanTore)
endfunction()
