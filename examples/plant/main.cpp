	// One run of the plant: the boiler first, then the heating circuit,
	// which reads the boiler's conclusions.
	char text[120];
	sprintf(text, "plant: water %.1f C, pressure %.1f bar, outside %.1f C",
		DDEinfo.T, DDEinfo.P, DDEinfo.Outside);
	put_box(text);
	boiler.engine();
	circuit.engine();
	Report("burner on", burneron);
	Report("burner off", burneroff);
	Report("pump on", pumpon);
	Report("heat demand", heatdemand);
