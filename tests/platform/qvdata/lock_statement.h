// The statement of the reorganisation's lock step, as the step issues it.
#pragma once

namespace testing_support {

inline constexpr const char* kLockStatement =
    "DECLARE @qv_lock int; EXEC @qv_lock = sp_getapplock @Resource = N'qvreorg', @LockMode = N'Exclusive', "
    "@LockOwner = N'Session', @LockTimeout = 0; IF @qv_lock < 0 RAISERROR(N'The database is in use by another "
    "run.', 16, 1)";

}  // namespace testing_support
