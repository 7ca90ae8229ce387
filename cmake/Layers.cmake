# The layers of the code, lowest first: each folder may include its own headers and those of the
# folders listed for it, which all come before it, so no two folders can reach each other. The build
# makes each folder's include root from this table, and tests/layers/CheckLayers.cmake checks the
# sources and the CMake files against it.

set(RISK_PLATFORM_LAYERS platform/system platform/db platform/zip platform/word platform/gui platform/report)

set(RISK_LAYERS
  ${RISK_PLATFORM_LAYERS}
  data components reports registers companies workplaces hazards shell converter starter app)

set(RISK_MAY_INCLUDE_platform/system "")
set(RISK_MAY_INCLUDE_platform/db platform/system)
set(RISK_MAY_INCLUDE_platform/zip platform/system)
set(RISK_MAY_INCLUDE_platform/word platform/system)
set(RISK_MAY_INCLUDE_platform/gui platform/system)
set(RISK_MAY_INCLUDE_platform/report platform/system platform/word)
# No widgets below the windows: data measures text through the report engine's canvas only.
set(RISK_MAY_INCLUDE_data platform/system platform/db platform/zip platform/word platform/report)
set(RISK_MAY_INCLUDE_components ${RISK_PLATFORM_LAYERS})
set(RISK_MAY_INCLUDE_reports ${RISK_PLATFORM_LAYERS} data components)
set(RISK_MAY_INCLUDE_registers ${RISK_PLATFORM_LAYERS} data components reports)
set(RISK_MAY_INCLUDE_companies ${RISK_PLATFORM_LAYERS} data components reports registers)
set(RISK_MAY_INCLUDE_workplaces ${RISK_PLATFORM_LAYERS} data components reports registers companies)
set(RISK_MAY_INCLUDE_hazards ${RISK_PLATFORM_LAYERS} data components reports registers companies workplaces)
# The main window opens every work window; the work windows reach it only through
# platform/gui/MainWindowLink.h.
set(RISK_MAY_INCLUDE_shell ${RISK_PLATFORM_LAYERS} data components reports registers companies workplaces hazards)
set(RISK_MAY_INCLUDE_converter ${RISK_PLATFORM_LAYERS} data)
# The build tool that writes the starter set takes the converter's built-in limit values.
set(RISK_MAY_INCLUDE_starter ${RISK_PLATFORM_LAYERS} data converter)
set(RISK_MAY_INCLUDE_app ${RISK_PLATFORM_LAYERS} data components reports registers companies workplaces hazards shell
  converter)
