# Object access, controller facts, point labels and the label cache, in celmora_core.
target_sources(celmora_core PRIVATE
  ${CMAKE_SOURCE_DIR}/link/Points.cpp
  ${CMAKE_SOURCE_DIR}/link/ControllerFacts.cpp
  ${CMAKE_SOURCE_DIR}/link/RemoteLabels.cpp
  ${CMAKE_SOURCE_DIR}/schedules/LabelCache.cpp
  ${CMAKE_SOURCE_DIR}/schedules/GetLabel.cpp
  ${CMAKE_SOURCE_DIR}/resources/celmora/LabelTemplates.cpp
)
