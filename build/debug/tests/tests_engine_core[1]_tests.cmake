add_test([=[Smoke.Builds]=]  /work/main/build/debug/tests/tests_engine_core [==[--gtest_filter=Smoke.Builds]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[Smoke.Builds]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/debug/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==] LABELS engine ENVIRONMENT [==[SDL_AUDIODRIVER=dummy]==])
set(  tests_engine_core_TESTS Smoke.Builds)
