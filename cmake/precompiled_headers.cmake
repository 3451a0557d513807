# Precompiled headers for the targets whose sources all pull the same large
# third-party headers: CLI11 (header-only) for tessitor-cli, GoogleTest for the
# core tests, Qt Widgets for the windows and, with QTest, for the window test
# programs. Our own headers never go in: a change to one must rebuild only its
# users. With TESSITOR_PCH=OFF every function here does nothing, which also
# shows a source that forgot an include the precompiled header gave it.

# The Qt headers most window sources include; the rest each source takes for
# itself.
set(tessitor_qt_widgets_pch
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView> <QKeyEvent>
  <QLabel> <QLineEdit> <QMessageBox> <QPushButton> <QString> <QTableView> <QTimer>
  <QUndoStack> <QVBoxLayout> <QWidget>)

# clang records the time of each header in the precompiled header and refuses
# it when a header looks newer, which a precompiled header restored by ccache
# always does; without the time stamp the file depends on the contents alone.
# Behind a compiler launcher of one word (ccache), the header and its users
# go through pch-launcher.sh, so that they are found in the cache from any
# checkout.
function(tessitor_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  list(LENGTH CMAKE_CXX_COMPILER_LAUNCHER launcher_words)
  if(launcher_words EQUAL 1)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      "${PROJECT_SOURCE_DIR}/cmake/pch-launcher.sh" ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

# tessitor_precompile_headers(TARGET HEADER...): TARGET builds its own
# precompiled header of the HEADERs.
function(tessitor_precompile_headers target)
  if(TESSITOR_PCH)
    tessitor_pch_options(${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# tessitor_reuse_precompiled_headers(TARGET FROM): TARGET uses the precompiled
# header of FROM, which must be compiled with the same options.
function(tessitor_reuse_precompiled_headers target from)
  if(TESSITOR_PCH)
    tessitor_pch_options(${target})
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
