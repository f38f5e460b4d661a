CREATE TABLE FirstGenerationMarker_3_5_11 (x INTEGER);
