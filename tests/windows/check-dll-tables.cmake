# Checks the export, import and resource tables of a module of a Windows build, as objdump -p
# prints them:
#
#   cmake -DOBJDUMP=... -DMODULE=quorrel.dll -DFORMAT=pei-i386|pei-x86-64 [-DEXPORTS=A,B,...]
#         [-DDIALOGS=101,...] -P check-dll-tables.cmake
#
# FORMAT is the module's file format: 32-bit x86 (pei-i386) or x86-64 (pei-x86-64).
# With EXPORTS, the module must export exactly those names, by name, undecorated (a plain
# cdecl name has neither a leading '_' nor an '@' suffix), and nothing by ordinal only.
# Always, every DLL that the module imports must be a system DLL of a plain Windows
# installation: the C and C++ runtimes and libgcc are linked in, not imported. Both widths of
# Windows give their system DLLs the same names. With DIALOGS, the module's resources must
# hold a dialog template (resource type 5) under each of those numeric IDs.
cmake_minimum_required(VERSION 3.20)

foreach(var OBJDUMP MODULE FORMAT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-dll-tables: ${var} not given")
    endif()
endforeach()

set(system_dlls kernel32 user32 gdi32 advapi32 ole32 msvcrt)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed (${rc}): ${err}")
endif()
get_filename_component(module_name ${MODULE} NAME)

set(problems "")
if(NOT dump MATCHES "file format ${FORMAT}\n")
    string(REGEX MATCH "file format [^\n]+" format "${dump}")
    list(APPEND problems "not a ${FORMAT} module (${format})")
endif()

# Imports: one "DLL Name: X.dll" line per imported DLL.
string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
set(imports "")
foreach(line ${import_lines})
    string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    list(APPEND imports ${dll})
    string(TOLOWER "${dll}" lower)
    string(REGEX REPLACE "\\.dll$" "" base "${lower}")
    list(FIND system_dlls "${base}" found)
    if(found EQUAL -1 AND NOT base MATCHES "^api-ms-win-crt-")
        list(APPEND problems "imports ${dll}, which is not a system DLL")
    endif()
endforeach()

if(DEFINED EXPORTS)
    string(REPLACE "," ";" EXPORTS "${EXPORTS}")
    # The name table follows "[Ordinal/Name Pointer] Table", one "[   i] name" line each,
    # up to the next empty line; the address table ("Export Address Table -- Ordinal Base")
    # has one "+base[" line for every export, named or not.
    set(names "")
    string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
    if(at EQUAL -1)
        list(APPEND problems "has no export name table")
    else()
        string(SUBSTRING "${dump}" ${at} -1 rest)
        string(FIND "${rest}" "\n\n" end)
        string(SUBSTRING "${rest}" 0 ${end} table)
        string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" name_lines "${table}")
        foreach(line ${name_lines})
            string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${line}")
            string(STRIP "${name}" name)
            list(APPEND names "${name}")
        endforeach()
    endif()
    string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" address_entries "${dump}")
    list(LENGTH address_entries address_count)
    list(LENGTH EXPORTS expected_count)

    foreach(name ${names})
        if(name MATCHES "^_|@")
            list(APPEND problems "exports the decorated name ${name}")
        elseif(NOT name IN_LIST EXPORTS)
            list(APPEND problems "exports ${name}, which is not an entry point")
        endif()
    endforeach()
    foreach(name ${EXPORTS})
        if(NOT name IN_LIST names)
            list(APPEND problems "does not export ${name}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(LENGTH names name_count)
    if(NOT address_count EQUAL expected_count OR NOT name_count EQUAL expected_count)
        list(APPEND problems
             "has ${address_count} exports (${name_count} by name), expected ${expected_count}")
    endif()
endif()

if(DEFINED DIALOGS)
    # The resource tree, one "Entry: ID: 0x..." line per node, indented by its level: three
    # spaces after the offset for a type, five for a name under it, seven for a language.
    set(dialogs "")
    string(FIND "${dump}" "The .rsrc Resource Directory section:" at)
    if(NOT at EQUAL -1)
        string(SUBSTRING "${dump}" ${at} -1 rsrc)
        string(REGEX MATCHALL "\n[0-9a-f]+ +Entry: ID: 0x[0-9a-f]+" entries "${rsrc}")
        set(type "")
        foreach(entry ${entries})
            string(REGEX REPLACE "^\n[0-9a-f]+( +)Entry: ID: 0x([0-9a-f]+)$" "\\1;\\2" parts
                                 "${entry}")
            list(GET parts 0 indent)
            list(GET parts 1 hex)
            math(EXPR id "0x${hex}")
            string(LENGTH "${indent}" level)
            if(level EQUAL 3)
                set(type ${id})
            elseif(level EQUAL 5 AND type EQUAL 5)
                list(APPEND dialogs ${id})
            endif()
        endforeach()
    endif()
    string(REPLACE "," ";" DIALOGS "${DIALOGS}")
    foreach(id ${DIALOGS})
        if(NOT id IN_LIST dialogs)
            list(APPEND problems "has no dialog template ${id} (dialogs: ${dialogs})")
        endif()
    endforeach()
endif()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "${module_name}:\n  ${text}\nexports: ${names}\nimports: ${imports}")
endif()
set(summary "${module_name} (${FORMAT}):")
if(DEFINED EXPORTS)
    string(APPEND summary " exports ${names};")
endif()
string(APPEND summary " imports ${imports}")
if(DEFINED DIALOGS)
    string(APPEND summary "; dialogs ${dialogs}")
endif()
message(STATUS "${summary}")
