# Helpers for the compiled-in resource bundles and their translations.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

# The interface languages; "sp" is Spanish and "jp" Japanese.
set(LUMBRA_LANGUAGES en de fr sp ru it pt jp)

# lumbra_resource_alias(<list> <file> <alias>): adds <file> to <list>, stored
# in the bundle under <alias>.
function(lumbra_resource_alias list file alias)
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  set(${list} ${${list}} ${file} PARENT_SCOPE)
endfunction()

# lumbra_translations(<target> <stem> <list>): compiles resources/translations/
# <stem>_<code>.ts of every language and adds the catalogues to <list> as
# translate/Translations/<stem>_<code>.qm.
function(lumbra_translations target stem list)
  set(ts_files)
  foreach(code IN LISTS LUMBRA_LANGUAGES)
    list(APPEND ts_files ${PROJECT_SOURCE_DIR}/resources/translations/${stem}_${code}.ts)
  endforeach()
  qt_add_lrelease(${target} TS_FILES ${ts_files} OPTIONS -silent QM_FILES_OUTPUT_VARIABLE qm_files)
  set(files ${${list}})
  foreach(qm IN LISTS qm_files)
    get_filename_component(name ${qm} NAME)
    lumbra_resource_alias(files ${qm} translate/Translations/${name})
  endforeach()
  set(${list} ${files} PARENT_SCOPE)
endfunction()

# lumbra_toolkit_translations(<list>): Debian's catalogues of Qt's base module,
# stored as translate/Translations/qt_<code>.qm for de, es, fr, ru, jp and pt.
function(lumbra_toolkit_translations list)
  find_path(LUMBRA_QT_TRANSLATIONS qtbase_de.qm
            PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} /usr/share/qt6/translations
            NO_DEFAULT_PATH REQUIRED)
  set(files ${${list}})
  foreach(pair de:de es:es fr:fr ru:ru jp:ja pt:pt_BR)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 code)
    list(GET pair 1 qt_code)
    lumbra_resource_alias(files ${LUMBRA_QT_TRANSLATIONS}/qtbase_${qt_code}.qm translate/Translations/qt_${code}.qm)
  endforeach()
  set(${list} ${files} PARENT_SCOPE)
endfunction()
