include(GoogleTest)

# Real-world RTF files and their reference readings live beside the project, not in it.
set(BRINDLEMARK_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" CACHE PATH
    "Folder of real-world RTF files with reference readings (optional)")

# brindlemark_add_test(NAME name SOURCES ... LIBS ... [WIDGET|X11] [LABEL unit|widget|system])
# One executable per test file. WIDGET tests run under the program's application object on the
# offscreen platform, X11 tests the same on an X server of their own.
function(brindlemark_add_test)
    cmake_parse_arguments(ARG "WIDGET;X11" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    if(ARG_X11)
        add_executable(${ARG_NAME} ${ARG_SOURCES}
            ${PROJECT_SOURCE_DIR}/tests/support/widget_test_main.cpp)
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} brindlemark_widgets Qt6::Widgets
            GTest::gtest GTest::gmock brindlemark_warnings)
        set_target_properties(${ARG_NAME} PROPERTIES
            CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/run-on-xvfb.sh)
        set(env "")
        set(label widget)
    elseif(ARG_WIDGET)
        add_executable(${ARG_NAME} ${ARG_SOURCES}
            ${PROJECT_SOURCE_DIR}/tests/support/widget_test_main.cpp)
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} brindlemark_widgets Qt6::Widgets
            GTest::gtest GTest::gmock brindlemark_warnings)
        set(env "QT_QPA_PLATFORM=offscreen")
        set(label widget)
    else()
        add_executable(${ARG_NAME} ${ARG_SOURCES})
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock
            brindlemark_warnings)
        set(env "")
        set(label unit)
    endif()
    if(ARG_LABEL)
        set(label ${ARG_LABEL})
    endif()
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${ARG_NAME} PRIVATE
        BRINDLEMARK_CORPUS_DIR="${BRINDLEMARK_CORPUS_DIR}"
        BRINDLEMARK_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label} ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
