// Report generator (in progress).
