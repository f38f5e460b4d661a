CREATE TABLE FirstGenerationMarker_3_5_22 (x INTEGER);
